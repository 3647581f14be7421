// SPDX-License-Identifier: MIT
#include "platform/platformAccess.h"

#include "platform/fatalError.h"

namespace komorebi {

namespace {
platform* currentPlatform = nullptr;
}

// Throws, rather than returning a null reference, until setPlatform has been given a platform;
// hasPlatform lets callers check without throwing.
platform& plat() {
    if (currentPlatform == nullptr) throw fatalError("platform not set");
    return *currentPlatform;
}

void setPlatform(platform* current) { currentPlatform = current; }

bool hasPlatform() { return currentPlatform != nullptr; }

}  // namespace komorebi
