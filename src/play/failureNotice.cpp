// SPDX-License-Identifier: MIT
#include "play/failureNotice.h"

#include <cstddef>

#include "game/objectLists.h"
#include "game/player.h"
#include "platform/platformAccess.h"
#include "resource/intToText.h"
#include "resource/pictureList.h"

namespace komorebi {

namespace {

// Text colour of the stage title, written as 0xRRGGBB.
constexpr unsigned cream = 0xFFF2CF;

}  // namespace

// Each cause maps to the picture of what she met. A wall shows the ground cell and a fall shows
// her down pose. The trailing return covers values outside the enum.
const char* causePictureKey(failureCause cause) {
    switch (cause) {
        case failureCause::wall:
            return "ground1";
        case failureCause::block:
            return lookKey(objectLook::square);
        case failureCause::rock:
            return lookKey(objectLook::rock);
        case failureCause::meteor:
            return lookKey(objectLook::meteo);
        case failureCause::stone:
            return lookKey(objectLook::stone);
        case failureCause::trap:
            return lookKey(objectLook::trap);
        case failureCause::fall:
            return heroAnimKey(heroAnim::down);
    }
    return heroAnimKey(heroAnim::down);
}

void drawAttemptNotice(const imageTable& images, const attemptResult& attempt, const std::string& title) {
    // Assumes 8 pixels per CP932 byte, so a two-byte Japanese character counts as 16. For example,
    // a 20-byte title gets width 160 and starts at x 240, centred on 320.
    const int width = 8 * static_cast<int>(title.size());
    plat().drawText(320 - width / 2, 150, title, cream, 0);
    if (attempt.cleared) {
        drawImageFrame(images, "stageClear", 0, 320.0F, 100.0F, false);
        const int used = attempt.blocksUsed;
        drawImageFrame(images, "blocksUsed", 0, 300.0F, 310.0F, false);
        // A negative count is shown as 0. For example, 12 draws "num1" at x 436 and "num2" at x
        // 456.
        const std::string digits = intToText(used < 0 ? 0 : used);
        for (std::size_t i = 0; i < digits.size(); ++i)
            drawImageFrame(images, std::string("num") + digits[i], 0, 436.0F + 20.0F * static_cast<float>(i), 310.0F,
                           false);
        // A cleared attempt draws no cause picture or cause words.
        return;
    }
    const char* picture = causePictureKey(attempt.cause);
    drawImageFrame(images, picture, 0, 320.0F, 296.0F, false);
    // On the black of this screen a threat shows in its pale evening colours, whatever the forest.
    if (const char* pale = eveningKey(picture)) drawImageFrame(images, pale, 0, 320.0F, 296.0F, false);
    drawImageFrame(images, causeWordsKey(attempt.cause), 0, 320.0F, 340.0F, false);
}

}  // namespace komorebi
