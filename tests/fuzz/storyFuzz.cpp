// SPDX-License-Identifier: MIT
// The opening and the ending over texts from the input, clicked through by
// events from the rest of it. Input: opening bytes, NUL, ending bytes, NUL,
// event bytes. Every text drawn goes through the CP932 converter.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/frameLoop.h"
#include "app/sceneFlow.h"
#include "fuzzSupport.h"
#include "play/gameMainSequence.h"
#include "scene/ending.h"

namespace {

constexpr int storyFrames = 400;
constexpr const char* fixedBoxText = "エラーが発生しました\n再インストールをしてください。";

void check(bool condition) {
    if (!condition) std::abort();
}

void runOnce(komorebi::fuzz::fuzzPlatform& platform, const std::string& events,
             const komorebi::firstScene& first) {
    platform.arm(events, storyFrames);
    const int boxesBefore = platform.messageBoxes();
    const int status = komorebi::runGame(platform, first);
    check(status == 0 || status == 1);
    check(platform.messageBoxes() - boxesBefore == status);
    if (status == 1) check(platform.lastMessageText() == fixedBoxText);
    // Every end releases everything, a failed scene construction included.
    check(platform.loadedImageCount() == 0);
    check(platform.openFileCount() == 0);
    check(platform.loadedSoundCount() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    komorebi::fuzz::fixtureRoot();
    auto& platform = komorebi::fuzz::sharedPlatform();
    const auto parts = komorebi::fuzz::splitInput(data, size, 3);
    komorebi::fuzz::writeBytes("data/text/opening", parts[0]);
    komorebi::fuzz::writeBytes("data/text/ending", parts[1]);
    runOnce(platform, parts[2], [] { return komorebi::makeScene(komorebi::sceneCode::playThrough); });
    runOnce(platform, parts[2], [] { return komorebi::makeScene(komorebi::sceneCode::ending); });
    return 0;
}
