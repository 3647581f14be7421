// SPDX-License-Identifier: MIT
#include "play/gameEvents.h"

namespace komorebi {

namespace {
// Holds a single pending event; a later report in the same frame replaces the earlier one.
gameEvent pending = gameEvent::none;
}

void reportGameEvent(gameEvent event) { pending = event; }

gameEvent takeGameEvent() {
    const gameEvent event = pending;
    pending = gameEvent::none;
    return event;
}

}  // namespace komorebi
