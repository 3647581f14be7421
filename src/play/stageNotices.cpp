// SPDX-License-Identifier: MIT
#include "play/stageNotices.h"

#include <algorithm>
#include <cstddef>

#include "game/cell.h"
#include "platform/platformAccess.h"
#include "resource/stageList.h"

namespace komorebi {

namespace {

constexpr unsigned shade = 0x102018;
constexpr unsigned cream = 0xFFF2CF;
constexpr unsigned red = 0xE03030;
constexpr unsigned yellow = 0xFFE070;
constexpr int textHeight = 16;
// The card fades over its last 30 frames, and its title goes in the last 15.
constexpr int fadeFrames = 30;

// Letters are 8 pixels wide, and a Japanese character is two bytes of 8.
int textWidth(const std::string& cp932) { return 8 * static_cast<int>(cp932.size()); }

// A target off the grid reads -1 both before and after a step, so it never shows as changed.
int targetValue(const stageInPlay& play, const switchAction& action) {
    if (action.row < 0 || action.column < 0) return -1;
    const auto row = static_cast<std::size_t>(action.row);
    const auto column = static_cast<std::size_t>(action.column);
    if (row >= play.grid.size() || column >= play.grid[row].size()) return -1;
    return play.grid[row][column];
}

// A 2-pixel ring outside the cell, as four boxes; the top and bottom ones cover the corners.
void outlineCell(int x, int y, unsigned colour) {
    plat().drawBox(x - 2, y - 2, x + cellSize + 2, y, colour, 255);
    plat().drawBox(x - 2, y + cellSize, x + cellSize + 2, y + cellSize + 2, colour, 255);
    plat().drawBox(x - 2, y, x, y + cellSize, colour, 255);
    plat().drawBox(x + cellSize, y, x + cellSize + 2, y + cellSize, colour, 255);
}

}  // namespace

// The pointer is in screen pixels, so `viewLeft` turns x into a world column; rows do not scroll.
// Returns the switch's column, or -1; finished switches are skipped.
int switchUnderPointer(const stageInPlay& play, int pointerX, int pointerY) {
    if (pointerX < 0 || pointerY < 0) return -1;
    const int column = (play.viewLeft + pointerX) / cellSize;
    const int row = pointerY / cellSize;
    for (const stageObject& g : play.objects.gimmicks) {
        if (g.kind != objectKind::switchKind || g.state == objectState::finished) continue;
        if (cellOf(g.x) == column && cellOf(g.y) == row) return column;
    }
    return -1;
}

// The counters reset on every entry, but the card shows only when the stage differs from the one
// it last showed, so a retry of the same stage skips it.
void stageNotices::enterStage(int stageNumber, const std::string& title) {
    title_ = title;
    refusedLeft = 0;
    pressedLeft = 0;
    blocksPlaced = 0;
    justPressed.clear();
    secondForest_ = stages::forestOf(stageNumber) == stages::forest::second;
    if (stageNumber == cardStage_) return;
    cardStage_ = stageNumber;
    cardLeft = cardFrames;
}

// Must be called before the step and afterStep() after it: it decides the click's fate and
// remembers the switch targets on the stage as it stood.
void stageNotices::beforeStep(const stageInPlay& play, const frameInput& input) {
    const bool clicked = input.releasedLeft || input.releasedRight;
    // A click while she walks places one block, unless all are out.
    clickRefused_ = clicked && !play.her.failing && play.objects.remainingBlocks() == 0;
    clickTaken_ = clicked && !play.her.failing && play.objects.remainingBlocks() > 0;
    targetsBefore_.clear();
    for (const switchAction& action : play.switches) targetsBefore_.push_back(targetValue(play, action));
}

// The timers count down to 0 each frame; a refusal or a change of switch targets starts its timer
// again from full.
void stageNotices::afterStep(const stageInPlay& play) {
    cardLeft = std::max(cardLeft - 1, 0);
    refusedLeft = std::max(refusedLeft - 1, 0);
    pressedLeft = std::max(pressedLeft - 1, 0);
    if (clickRefused_) refusedLeft = refusedFrames;
    if (clickTaken_) ++blocksPlaced;
    std::vector<cellChange> changed;
    // Bounded by both sizes, as the targets were taken before the step.
    for (std::size_t i = 0; i < play.switches.size() && i < targetsBefore_.size(); ++i) {
        const switchAction& action = play.switches[i];
        const int now = targetValue(play, action);
        if (now != targetsBefore_[i]) changed.push_back(cellChange{action.column, action.row, now});
    }
    if (!changed.empty()) {
        justPressed = changed;
        pressedLeft = pressedFrames;
    }
}

void stageNotices::draw(const imageTable& images, const stageInPlay& play, int pointerX, int pointerY, bool showAll) {
    // The flash fades as `pressedLeft` runs down.
    if (pressedLeft > 0)
        drawCellFlash(justPressed, play.viewLeft, static_cast<float>(pressedLeft) / static_cast<float>(pressedFrames));

    // Switch hints are hidden while she fails: every unfinished switch with showAll, else only the
    // one under the pointer.
    if (!play.her.failing) {
        std::vector<int> shown;
        if (showAll) {
            for (const stageObject& g : play.objects.gimmicks) {
                if (g.kind == objectKind::switchKind && g.state != objectState::finished) shown.push_back(cellOf(g.x));
            }
        } else if (const int pointed = switchUnderPointer(play, pointerX, pointerY); pointed >= 0) {
            shown.push_back(pointed);
        }
        for (const int column : shown) {
            drawCellChanges(images, changesOfSwitch(play, column), play.viewLeft, secondForest_);
            for (const stageObject& g : play.objects.gimmicks) {
                if (g.kind == objectKind::switchKind && cellOf(g.x) == column)
                    outlineCell(column * cellSize - play.viewLeft, cellOf(g.y) * cellSize, yellow);
            }
        }
    }

    // Blinks 4 frames on, 4 off, fading from 200 when it starts to about 80 at its end.
    if (refusedLeft > 0 && (refusedLeft / 4) % 2 == 0) {
        const int alpha = 80 + 120 * refusedLeft / refusedFrames;
        plat().drawBox(8, 18, 96, 54, red, alpha);
    }

    // The stage's line in the top right corner.
    const int width = textWidth(title_);
    // Right-aligned at 632: a 10-byte title is 80 pixels wide, so x is 552.
    const int x = 632 - width;
    plat().drawBox(x - 6, 6, 636, 8 + textHeight + 4, shade, 120);
    plat().drawText(x, 9, title_, cream, 0);

    // The card while the stage starts, fading out.
    if (cardLeft > 0) {
        // Alpha stays at 180 until the last 30 frames, then falls linearly: 15 frames left gives
        // 90.
        const int alpha = 180 * std::min(cardLeft, fadeFrames) / fadeFrames;
        plat().drawBox(0, 180, 640, 236, shade, alpha);
        plat().drawBox(0, 180, 640, 182, yellow, alpha);
        plat().drawBox(0, 234, 640, 236, yellow, alpha);
        // The title is centred on the 640-pixel screen.
        if (cardLeft > fadeFrames / 2) plat().drawText(320 - width / 2, 200, title_, cream, 0);
    }
}

}  // namespace komorebi
