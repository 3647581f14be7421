// SPDX-License-Identifier: MIT
// A stage and its gimmick file from the input, then a short play of it with
// clicks and pauses from the rest of the input. Input: map bytes, NUL,
// gimmick bytes, NUL, event bytes. A broken file must end as a fatal error
// (exit 1 with the fixed box), never as a crash or a hang.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/frameLoop.h"
#include "app/sceneFlow.h"
#include "fuzzSupport.h"
#include "play/gameMainSequence.h"

namespace {

constexpr int playedFrames = 300;
constexpr const char* fixedBoxText = "エラーが発生しました\n再インストールをしてください。";

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    komorebi::fuzz::fixtureRoot();
    auto& platform = komorebi::fuzz::sharedPlatform();
    const auto parts = komorebi::fuzz::splitInput(data, size, 3);
    komorebi::fuzz::writeBytes("data/text/map_0", parts[0]);
    komorebi::fuzz::writeBytes("data/text/gimmick_0", parts[1]);
    platform.arm(parts[2], playedFrames);

    const int boxesBefore = platform.messageBoxes();
    const int status = komorebi::runGame(platform, [] { return komorebi::makePlayThroughAt(0); });
    check(status == 0 || status == 1);
    // The box is shown exactly for a fatal error, with the fixed text.
    check(platform.messageBoxes() - boxesBefore == status);
    if (status == 1) check(platform.lastMessageText() == fixedBoxText);
    // Every end releases everything, a failed scene construction included.
    check(platform.loadedImageCount() == 0);
    check(platform.openFileCount() == 0);
    check(platform.loadedSoundCount() == 0);
    return 0;
}
