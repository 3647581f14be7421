// SPDX-License-Identifier: MIT
#include "play/practiceHintView.h"

#include <cstdio>
#include <string>

#include "game/cell.h"
#include "platform/platformAccess.h"
#include "platform/text/textCodec.h"
#include "play/playContext.h"

namespace komorebi {

namespace {

constexpr unsigned gold = 0xFFD030;
constexpr unsigned black = 0x000000;
constexpr unsigned white = 0xFFFFFF;

// Draws a dark band across the top of the screen with one line of white text on it.
void message(const std::string& utf8) {
    plat().drawBox(0, 60, 640, 88, black, 180);
    plat().drawText(14, 66, utf8ToCp932(utf8), white, black);
}

}  // namespace

// Thinking always shows; no plan and no click needed show only while messageFrames is above zero,
// one frame fewer per call; a planned hint shows as a gold cell.
void drawHint(const playContext& context, int& messageFrames) {
    const practiceHint& hint = context.hint;
    const bool japanese = context.edition.which() == language::japanese;
    if (hint.state() == practiceHint::status::thinking) {
        message(japanese ? "ヒント: 考え中…  (H でやめる)" : "Hint: thinking...  (H to cancel)");
        return;
    }
    if (hint.state() == practiceHint::status::noPlan && messageFrames > 0) {
        --messageFrames;
        message(japanese ? "ここからの道は見つかりません — もっと前からやり直してみて"
                         : "no plan found from here — try retrying earlier");
        return;
    }
    if (hint.state() == practiceHint::status::noneNeeded && messageFrames > 0) {
        --messageFrames;
        message(japanese ? "もうクリックはいりません — このままゴールへ" : "no click needed — she reaches the end as it is");
        return;
    }
    if (hint.state() != practiceHint::status::planned) return;
    // Converts the stage column to a screen x by taking away how far the view has scrolled.
    const int left = hint.column * cellSize - context.play->viewLeft;
    const int top = hint.row * cellSize;
    // A frame around the cell, so the stage inside stays visible.
    plat().drawBox(left, top, left + cellSize, top + 3, gold, 230);
    plat().drawBox(left, top + cellSize - 3, left + cellSize, top + cellSize, gold, 230);
    plat().drawBox(left, top, left + 3, top + cellSize, gold, 230);
    plat().drawBox(left + cellSize - 3, top, left + cellSize, top + cellSize, gold, 230);
    // The inside of the cell gets only a faint fill (alpha 60), inside the 3-pixel border.
    plat().drawBox(left + 3, top + 3, left + cellSize - 3, top + cellSize - 3, gold, 60);
    // Frames left until the click is due, counted against the attempt's tally.
    const int frames = hint.releaseAfter - context.tally.frames;
    char seconds[32];
    // Seconds and tenths at 60 frames a second: 135 frames gives 135 / 60 = 2 and 15 / 6 = 2,
    // shown as "2.2".
    std::snprintf(seconds, sizeof seconds, "%d.%d", frames / 60, frames % 60 / 6);
    const std::string what = hint.ramp ? (japanese ? "右クリック" : "right click") : (japanese ? "左クリック" : "left click");
    // On a dark band: the forest behind is as light as the gold.
    plat().drawBox(left - 2, top - 22, left + 124, top - 2, black, 150);
    plat().drawText(left, top - 20, utf8ToCp932(what + " " + seconds), gold, black);
}

}  // namespace komorebi
