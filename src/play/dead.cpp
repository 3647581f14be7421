// SPDX-License-Identifier: MIT
#include "play/dead.h"

#include "platform/input/keyNames.h"
#include "platform/platformAccess.h"
#include "platform/text/textCodec.h"
#include "play/failureNotice.h"
#include "resource/intToText.h"
#include "resource/stageList.h"
#include "resource/stageNames.h"

namespace komorebi {

namespace {

std::string digitKey(int digit) { return "num" + intToText(digit); }

}  // namespace

dead::dead(playContext* context) : context(context) {}

void dead::enter() {
    nextCode = codeDead;
    countdown = shownFrames;
    images = context->images;
    title = utf8ToCp932(stageTitle(stages::current(), context->lastAttempt.stageNumber, context->edition.which()));
    enterHeld = true;
    digits.clear();
    const int lives = context->lives;
    // Two digits at most: 100 or more shows only the last digit, a negative count none.
    if (lives > 9) {
        const int tens = lives / 10;
        if (tens <= 9) digits.push_back(digitKey(tens));
    }
    const int ones = lives - 10 * (lives / 10);
    if (ones >= 0 && ones <= 9) digits.push_back(digitKey(ones));
}

int dead::update() {
    int stillCounter = 0;
    drawImage(*images, "replayIcon", stillCounter, 300.0F, 240.0F, false);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        drawImage(*images, digits[i], stillCounter, 340.0F + 20.0F * static_cast<float>(i), 240.0F, false);
    }
    drawAttemptNotice(*images, context->lastAttempt, title);
    --countdown;
    if (countdown <= 0) nextCode = codeGameMain;
    // A click here has always done nothing (and replays hold some): only a key skips.
    const bool enterDown = plat().keyDown(keys::enter) != 0;
    if (enterDown && !enterHeld && countdown <= shownFrames - leastFrames) nextCode = codeGameMain;
    enterHeld = enterDown;
    return nextCode;
}

}  // namespace komorebi
