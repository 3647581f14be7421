// SPDX-License-Identifier: MIT
// What the game says over a stage in play, drawn after the frame: the card
// with the stage's number and name when it starts, the same line in the
// corner, the block counter flashing when a click is refused, and what a
// switch will do (pointed at, or all of them while Tab is held) or has just
// done. None of it touches the stage.
#pragma once

#include <string>
#include <vector>

#include "game/stageInPlay.h"
#include "resource/imageTable.h"
#include "view/cellChanges.h"

namespace komorebi {

class stageNotices {
public:
    static constexpr int cardFrames = 150;
    static constexpr int refusedFrames = 24;
    static constexpr int pressedFrames = 36;

    // A stage (re)started; the card shows only when it is not the one shown last.
    void enterStage(int stageNumber, const std::string& title);

    // Before the frame's step: what the frame will be compared with.
    void beforeStep(const stageInPlay& play, const frameInput& input);
    // After it: a refused click, a switch just pressed.
    void afterStep(const stageInPlay& play);

    // Over the drawn frame. pointerX/Y: the mouse; showAll: every waiting switch.
    void draw(const imageTable& images, const stageInPlay& play, int pointerX, int pointerY, bool showAll);

    // Blocks placed since the stage was (re)started: those that scrolled away count too.
    int blocksPlaced = 0;
    int cardLeft = 0;     // frames the card still shows
    int refusedLeft = 0;  // frames the counter still flashes
    int pressedLeft = 0;
    std::vector<cellChange> justPressed;

private:
    std::string title_;  // CP932
    int cardStage_ = -1;
    bool secondForest_ = false;  // the objects a switch makes are drawn in the evening colours
    bool clickRefused_ = false;
    std::vector<int> targetsBefore_;
    bool clickTaken_ = false;
};

// The waiting switch in the cell under the pointer, by its column; -1 for none.
int switchUnderPointer(const stageInPlay& play, int pointerX, int pointerY);

}  // namespace komorebi
