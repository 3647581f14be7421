// SPDX-License-Identifier: MIT
#include "play/practiceRetry.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/input/keyNames.h"
#include "platform/platformAccess.h"
#include "platform/text/textCodec.h"
#include "view/background.h"

namespace komorebi {

namespace {

// Lives are put back to this on every choice, whichever way the attempt goes on.
constexpr int practiceLives = 3;
constexpr unsigned white = 0xFFFFFF;
constexpr unsigned black = 0x000000;

// True only on the frame the bit goes from up to down; with `before` at ~0 nothing counts as
// pressed on the first frame.
bool pressed(int now, int before, int bit) { return (now & bit) != 0 && (before & bit) == 0; }

// Frames at 60 a second, with tenths taken as 6 frames each: 95 frames gives 95/60 = 1 and 35/6 =
// 5, so "-1.5".
std::string secondsBack(int frames) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "-%d.%d", frames / 60, frames % 60 / 6);
    return buffer;
}

}  // namespace

practiceRetry::practiceRetry(playContext* context) : context_(context) {}

practiceRetry::~practiceRetry() = default;

// Buttons are 180 wide with 10 between them: i = 2 gives left 40 + 380 = 420 and right 600.
screenRect practiceRetry::buttonArea(int i) {
    const float left = 40.0F + 190.0F * static_cast<float>(i);
    return {left, 16.0F, left + 180.0F, 56.0F};
}

// The failed attempt's blocks and frame count are copied here, before choose() overwrites the
// play.
void practiceRetry::enter() {
    if (!view_) view_ = std::make_unique<stageView>(*context_->images);
    picked = context_->timeline.offered();
    failedBlocks_ = context_->play->objects.placedObjects;
    failedFrames_ = context_->tally.frames;
    // Every watched key and button counts as held, so one still down from the failure has to be
    // let go and pressed again before it picks anything.
    keysBefore_ = ~0;
    buttonsBefore_ = ~0;
    pressedHere_ = false;
}

// Every choice restores the lives and clears the take-over flag and the hint; the two branches
// then differ in what they restore and what they forget.
int practiceRetry::choose(choice chosen) {
    stageInPlay& play = *context_->play;
    context_->lives = practiceLives;
    context_->takenOver = false;
    context_->hint.reset();
    const auto& moments = context_->timeline.moments();
    if (chosen == choice::takeOver && !moments.empty()) {
        // `picked` is clamped only for the lookup into the moments.
        const practiceMoment& moment = moments[static_cast<std::size_t>(std::clamp(picked, 0, static_cast<int>(moments.size()) - 1))];
        play = moment.play;
        *context_->scenery = moment.scenery;
        context_->tally = moment.tally;
        // No record after a take-over, but `wholeRun` stays as the moment had it, so a run from
        // the start sign still makes a whole replay.
        context_->tally.fromStart = false;
        // Keeping the first `picked` moments drops the taken-over one too; keep() adds it again on
        // the first frame, since its frame count falls on a multiple of `every`.
        context_->timeline.truncate(static_cast<std::size_t>(picked));  // kept again as play goes on
        // The replay goes on from the inputs that led to the moment.
        context_->replay.truncate(static_cast<std::size_t>(moment.tally.frames));
        context_->takenOver = true;
        return codeGameMain;
    }
    // From a sign: the stage is entered again, the attempt counted anew.
    if (chosen != choice::fromCentre) play.checkpointX = 0;
    context_->tally = {};
    // A restart from the centre sign is counted neither as a record nor as a whole run.
    context_->tally.fromStart = play.checkpointX == 0;
    context_->tally.wholeRun = context_->tally.fromStart;
    context_->timeline.clear();
    context_->replay.clear();
    return codeGameMain;
}

// Bit i of `keys` is `watched[i]`: 1, 2 and 4 are the digits, 8 is Enter, 16 is Left and 32 is
// Right.
int practiceRetry::update() {
    int keys = 0;
    const int watched[] = {keys::digit(1), keys::digit(2), keys::digit(3), keys::enter, keys::left, keys::right};
    for (int i = 0; i < 6; ++i) {
        if (plat().keyDown(watched[i]) != 0) keys |= 1 << i;
    }
    const int before = keysBefore_;
    keysBefore_ = keys;
    int x = 0;
    int y = 0;
    plat().getMousePosition(x, y);
    const auto px = static_cast<float>(x);
    const auto py = static_cast<float>(y);
    // A click pressed and let go here: its release must not reach the stage as a block.
    const int buttons = plat().getMouseButtons();
    // Only a press that began on this screen can make a click, so a button held down from the
    // stage and let go here is not one.
    if (pressed(buttons, buttonsBefore_, mouseLeft)) pressedHere_ = true;
    const bool clicked = pressedHere_ && (buttons & mouseLeft) == 0;
    if (clicked) pressedHere_ = false;
    buttonsBefore_ = buttons;

    const auto& moments = context_->timeline.moments();
    const int count = static_cast<int>(moments.size());
    const bool centre = context_->play->checkpointX > 0;
    // Left and Right move the pick one moment at a time.
    if (pressed(keys, before, 16)) picked = std::max(0, picked - 1);
    if (pressed(keys, before, 32)) picked = std::min(count - 1, picked + 1);
    // While the left button is held over the bar, the pick follows the pointer: with 8 moments and
    // the pointer at x 320, the share is 280/560 = 0.5, so moment 4.
    if ((buttons & mouseLeft) != 0 && timelineArea.contains(px, py) && count > 0) {
        const float share = (px - timelineArea.left) / (timelineArea.right - timelineArea.left);
        picked = std::clamp(static_cast<int>(share * static_cast<float>(count)), 0, count - 1);
    }
    choice chosen = choice::none;
    // The checks run in order, so when several are pressed in one frame, taking over wins over the
    // centre sign, which wins over the start.
    if (pressed(keys, before, 1) || (clicked && buttonArea(0).contains(px, py))) chosen = choice::fromStart;
    if (centre && (pressed(keys, before, 2) || (clicked && buttonArea(1).contains(px, py)))) chosen = choice::fromCentre;
    if (count > 0 && (pressed(keys, before, 4) || pressed(keys, before, 8) || (clicked && buttonArea(2).contains(px, py))))
        chosen = choice::takeOver;
    if (chosen != choice::none) {
        static_cast<void>(pollMouseReleases(*context_->mouseLatch));  // what went up here stays here
        return choose(chosen);
    }

    // The stage as it stood at the picked moment, the failed attempt's blocks over it as ghosts.
    if (count > 0) {
        const practiceMoment& moment = moments[static_cast<std::size_t>(std::clamp(picked, 0, count - 1))];
        view_->draw(moment.play, moment.scenery);
        for (const stageObject& block : failedBlocks_) {
            // Ghosts are 32-pixel boxes centred on each block, moved by `viewLeft` into screen
            // coordinates.
            const int left = static_cast<int>(block.x) - 16 - moment.play.viewLeft;
            const int top = static_cast<int>(block.y) - 16;
            plat().drawBox(left, top, left + 32, top + 32, white, 90);
        }
    }
    const bool japanese = context_->edition.which() == language::japanese;
    plat().drawBox(0, 0, 640, 124, black, 170);  // over the sky, clear of her and the ground
    const char* labels[3][2] = {{"1: さいしょから", "1: from the start"},
                                {"2: 中間かんばんから", "2: from the centre sign"},
                                {"3: ここから続ける", "3: take over here"}};
    for (int i = 0; i < 3; ++i) {
        const screenRect area = buttonArea(i);
        // The centre sign is offered only once the attempt passed one (`checkpointX` > 0), and
        // taking over only when a moment was kept. Buttons not offered are greyed and never
        // highlighted.
        const bool offered = i == 0 || (i == 1 && centre) || (i == 2 && count > 0);
        const bool hovered = offered && area.contains(px, py);
        plat().drawBox(static_cast<int>(area.left), static_cast<int>(area.top), static_cast<int>(area.right),
                       static_cast<int>(area.bottom), hovered ? 0x406080 : 0x202020, 230);
        plat().drawText(static_cast<int>(area.left) + 10, static_cast<int>(area.top) + 12,
                        utf8ToCp932(labels[i][japanese ? 0 : 1]), offered ? white : 0x707070, black);
    }
    if (count > 0) {
        const auto& bar = timelineArea;
        plat().drawBox(static_cast<int>(bar.left), static_cast<int>(bar.top), static_cast<int>(bar.right),
                       static_cast<int>(bar.bottom), 0x303030, 255);
        // Each moment gets an equal share of the bar, and the marker is at least 2 pixels wide: 40
        // moments on 560 pixels gives 14.
        const float step = (bar.right - bar.left) / static_cast<float>(count);
        const int at = static_cast<int>(bar.left + step * static_cast<float>(picked));
        plat().drawBox(at, static_cast<int>(bar.top), at + std::max(2, static_cast<int>(step)),
                       static_cast<int>(bar.bottom), 0xFFD030, 255);
        // The time from the picked moment to the failure: a failure at 300 frames with the moment
        // at 240 shows "-1.0 s".
        const int back = failedFrames_ - moments[static_cast<std::size_t>(std::clamp(picked, 0, count - 1))].tally.frames;
        const std::string label =
            (japanese ? "← → でえらぶ   " : "Left/Right picks   ") + secondsBack(back) + (japanese ? " 秒" : " s");
        plat().drawText(static_cast<int>(bar.left), 66, utf8ToCp932(label), white, black);
    }
    // Staying on this screen until a choice is made.
    return codeRetry;
}

}  // namespace komorebi
