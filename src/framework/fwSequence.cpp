// SPDX-License-Identifier: MIT
#include "framework/fwSequence.h"

#include "platform/fatalError.h"

namespace komorebi {

namespace {
// The installed builder; it stays null until setSceneBuilder is called, and request throws while
// it is.
sceneBuilder currentBuilder = nullptr;
}  // namespace

void setSceneBuilder(sceneBuilder builder) { currentBuilder = builder; }

// Quit only sets exitRequested and builds nothing. Any other code is built at once by the
// installed builder and handed over.
void fwSequence::request(sceneCode code) {
    if (code == sceneCode::quit) {
        exitRequested = true;
        return;
    }
    if (currentBuilder == nullptr) throw fatalError("scene builder not set");
    handOver(currentBuilder(code));
}

}  // namespace komorebi
