#include "platform/platformAccess.h"

namespace komorebi {

namespace {
platform* currentPlatform = nullptr;
}

platform& plat() {
    if (currentPlatform == nullptr) throw std::string("platform not set");
    return *currentPlatform;
}

void setPlatform(platform* current) { currentPlatform = current; }

}  // namespace komorebi
