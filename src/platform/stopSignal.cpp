// SPDX-License-Identifier: MIT
#include "platform/stopSignal.h"

#include <SDL.h>

#include <csignal>

namespace komorebi {

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void noteStopSignal(int number) { received = number; }

}  // namespace

void catchStopSignals() {
    // SDL would turn the signals into a quit event that nothing headless ever reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked write returns at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int stopSignalReceived() { return received; }

}  // namespace komorebi
