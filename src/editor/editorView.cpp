// SPDX-License-Identifier: MIT
#include "editor/editorView.h"

#include <algorithm>

#include "game/cell.h"
#include "platform/platformAccess.h"
#include "play/imageCatalogue.h"
#include "resource/dataNames.h"
#include "view/cellChanges.h"
#include "view/stageView.h"

namespace komorebi {

namespace {

constexpr int cellPixels = cellSize;

// Indexed by cell code, so the names must be in code order and number cellCodeCount; codeName
// answers for any other code.
constexpr const char* codeNames[cellCodeCount] = {"empty",      "ground",      "earth",     "fake ground", "fake wall",
                                                  "start sign", "centre sign", "goal sign", "speed-up",    "meteor",
                                                  "rock",       "stone",       "switch",    "trap"};

// Colours as 0xRRGGBB, passed to drawBox and drawText.
constexpr unsigned white = 0xFFFFFF;
constexpr unsigned black = 0x000000;
constexpr unsigned yellow = 0xFFE070;
constexpr unsigned orange = 0xFF9030;
constexpr unsigned red = 0xFF7070;
constexpr unsigned green = 0x90F090;
constexpr unsigned grey = 0xC0C0C0;

// Draws a one-pixel frame inside the box from (left, top) to (right, bottom) as four bars. The
// side bars skip the top and bottom rows, so no pixel is covered twice, which would show at an
// alpha below 255.
void outline(int left, int top, int right, int bottom, unsigned colour, int alpha) {
    plat().drawBox(left, top, right, top + 1, colour, alpha);
    plat().drawBox(left, bottom - 1, right, bottom, colour, alpha);
    plat().drawBox(left, top + 1, left + 1, bottom - 1, colour, alpha);
    plat().drawBox(right - 1, top + 1, right, bottom - 1, colour, alpha);
}

void text(int x, int y, const std::string& line, unsigned colour) { plat().drawText(x, y, line, colour, 0); }

// In the second forest the objects wear their evening colours, as in play.
void drawPicture(const imageTable& images, int code, float centreX, float centreY, bool evening) {
    // A code with no picture key draws nothing.
    const char* key = cellPictureKey(code);
    if (key == nullptr) return;
    drawObjectPicture(images, key, centreX, centreY, evening);
}

// Layers in order, each later one over the earlier: terrain, object pictures, the grid, shade past
// the last column, the chosen switch's changes, the first finding's cell and the pointer's cell.
void drawStage(const imageTable& images, const stageDocument& stage, const editorLook& look, bool evening) {
    const int scroll = look.scroll;
    const int viewLeft = scroll * cellPixels;
    const int columns = stage.columns();
    const int rows = stage.rows();
    // Terrain is drawn one column past shownColumns, matching the object loop below.
    drawTerrain(images, stage.grid(), scroll, scroll + shownColumns + 1, viewLeft);
    // Clamped to the stage's width: with 30 columns, scroll 20 and shownColumns 16, last is 30,
    // not 37.
    const int last = std::min(columns, scroll + shownColumns + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = scroll; c < last; ++c) {
            const int code = stage.cellAt(c, r);
            const int x = c * cellPixels - viewLeft;
            const int y = r * cellPixels;
            // A code outside 0 to lastCellCode gets a red box with its number, so bad data stays
            // visible where it sits.
            if (code < 0 || code > lastCellCode) {
                plat().drawBox(x, y, x + cellPixels, y + cellPixels, red, 120);
                text(x + 2, y + 8, std::to_string(code), white);
            } else if (terrainKey(cellCode(code)) == nullptr) {
                drawPicture(images, code, static_cast<float>(x + cellPixels / 2), static_cast<float>(y + cellPixels / 2),
                            evening);
            }
        }
    }
    // The light grid.
    for (int c = scroll; c <= last; ++c) {
        const int x = c * cellPixels - viewLeft;
        // Every fifth column line is brighter (alpha 90 against 40); the loop runs to last
        // inclusive to draw the right edge of the last column.
        plat().drawBox(x, 0, x + 1, editorScreenHeight, white, c % 5 == 0 ? 90 : 40);
    }
    // Row lines start at 1, since row 0's top edge is the top of the screen.
    for (int r = 1; r < rows; ++r)
        plat().drawBox(0, r * cellPixels, editorScreenWidth, r * cellPixels + 1, white, 40);
    // Beyond the last column.
    if (const int end = columns * cellPixels - viewLeft; end < editorScreenWidth)
        plat().drawBox(end, 0, editorScreenWidth, editorScreenHeight, black, 150);
    // The chosen switch and the cells its lines rewrite.
    if (const int chosen = stage.chosenSwitch(); chosen >= 0) {
        const std::string name = std::to_string(chosen);
        std::vector<cellChange> changes;
        for (const switchLine& line : stage.lines()) {
            if (line.switchColumn == name) changes.push_back(cellChange{line.column, line.row, line.value});
        }
        drawCellChanges(images, changes, viewLeft, evening);
        // The code itself too: the editor writes codes, and an empty cell has no picture.
        for (const cellChange& change : changes)
            text(change.column * cellPixels - viewLeft + 3, change.row * cellPixels + 14, std::to_string(change.value),
                 white);
        // Frames every switch cell in the chosen column, in whatever rows it appears.
        for (int r = 0; r < rows; ++r) {
            if (stage.cellAt(chosen, r) != static_cast<int>(cell::switchCell)) continue;
            const int x = chosen * cellPixels - viewLeft;
            outline(x - 1, r * cellPixels - 1, x + cellPixels + 1, r * cellPixels + cellPixels + 1, yellow, 255);
        }
    }
    // The cell the first finding names.
    if (!stage.findings().empty() && stage.findings().front().namesCell()) {
        const stageFinding& first = stage.findings().front();
        const int x = first.column * cellPixels - viewLeft;
        const int y = first.row * cellPixels;
        const unsigned colour = first.warning() ? yellow : red;
        outline(x - 2, y - 2, x + cellPixels + 2, y + cellPixels + 2, colour, 255);
        outline(x - 1, y - 1, x + cellPixels + 1, y + cellPixels + 1, colour, 255);
    }
    // The cell under the pointer.
    const int column = scroll + look.mouseX / cellPixels;
    const int row = look.mouseY / cellPixels;
    if (!look.overPanel(look.mouseY) && look.mouseX >= 0 && look.mouseX < editorScreenWidth && stage.inside(column, row)) {
        const int x = column * cellPixels - viewLeft;
        outline(x, row * cellPixels, x + cellPixels, row * cellPixels + cellPixels, yellow, 255);
        // A darker outline inside the yellow one.
        outline(x + 1, row * cellPixels + 1, x + cellPixels - 1, row * cellPixels + cellPixels - 1, black, 160);
    }
}

// The panel: the palette row with the chosen code's name and stage number beside it, then a status
// line, the newest message, the first finding, and the column numbers along the bottom.
void drawPanel(const imageTable& images, const stageDocument& stage, const editorLook& look, bool evening) {
    const int top = look.panelTop();
    plat().drawBox(0, top, editorScreenWidth, top + panelHeight, 0x102018, 200);
    // The palette: every code, the chosen one framed.
    for (int code = 0; code < cellCodeCount; ++code) {
        const int x = paletteLeft + code * paletteStep;
        const int y = top + 2;
        plat().drawBox(x, y, x + cellPixels + 2, y + cellPixels + 2, 0x5A7868, 255);
        // Code 0, the empty cell, is drawn as a dark slot labelled del, since placing it clears a
        // cell.
        if (code == 0) {
            plat().drawBox(x + 1, y + 1, x + cellPixels + 1, y + cellPixels + 1, 0x283830, 255);
            text(x + 5, y + 9, "del", grey);
        }
        drawPicture(images, code, static_cast<float>(x + 1 + cellPixels / 2), static_cast<float>(y + 1 + cellPixels / 2),
                    evening);
        if (code == look.selected) {
            outline(x - 2, y - 2, x + cellPixels + 4, y + cellPixels + 4, yellow, 255);
            outline(x - 1, y - 1, x + cellPixels + 3, y + cellPixels + 3, yellow, 255);
        }
    }
    // The chosen code's name and the stage number start 4 pixels right of the last palette slot.
    const int right = paletteLeft + cellCodeCount * paletteStep + 4;
    text(right, top + 2, std::to_string(look.selected) + " " + codeName(look.selected), yellow);
    text(right, top + 19, "stage " + std::to_string(stage.stage()), white);

    // Status: the stage, the cell under the pointer, and whether it is saved.
    std::string status = std::to_string(stage.columns()) + " x " + std::to_string(stage.rows());
    const int column = look.scroll + look.mouseX / cellPixels;
    const int row = look.mouseY / cellPixels;
    if (!look.overPanel(look.mouseY) && stage.inside(column, row)) {
        status += "   column " + std::to_string(column) + ", row " + std::to_string(row) + ": " +
                  codeName(stage.cellAt(column, row));
    }
    if (stage.chosenSwitch() >= 0) status += "   switch " + std::to_string(stage.chosenSwitch());
    text(paletteLeft, top + 40, status, white);
    const bool changed = stage.unsaved();
    text(editorScreenWidth - 70, top + 40, changed ? "unsaved" : "saved", changed ? orange : green);

    // The newest message, then the stage check's first finding (errors before warnings).
    text(paletteLeft, top + 40 + messageLineHeight, look.message, white);
    const auto& findings = stage.findings();
    if (findings.empty()) {
        text(paletteLeft, top + 40 + 2 * messageLineHeight, "stage check: no findings", green);
    } else {
        const stageFinding& first = findings.front();
        const std::string count = std::to_string(findings.size()) + (findings.size() == 1 ? " finding: " : " findings: ");
        // The folder is the same for every finding: the file's own name is enough here.
        std::string shown = first.text();
        // The cut point is found in place but applied to text(), so this relies on text()
        // beginning with place. For the place "data/stage3.txt:12", find gives 15 and rfind gives
        // 4, so the text is shown from "stage3.txt". With no colon, rfind searches the whole
        // place.
        if (const auto slash = first.place.rfind('/', first.place.find(':')); slash != std::string::npos)
            shown = shown.substr(slash + 1);
        text(paletteLeft, top + 40 + 2 * messageLineHeight, count + shown, first.warning() ? yellow : red);
    }

    // Column numbers, every column (every other one from 100 on, where three digits fill a cell).
    const int numbersTop = top + panelHeight - 17;
    for (int c = look.scroll; c < look.scroll + shownColumns && c < stage.columns(); ++c) {
        // From 100 on only even columns are numbered: 100, 102, 104.
        if (c >= 100 && c % 2 != 0) continue;
        text((c - look.scroll) * cellPixels + 2, numbersTop, std::to_string(c), c % 5 == 0 ? yellow : grey);
    }
}

}  // namespace

// A code with no name reads as "code" and its number, so 17 gives "code 17".
std::string codeName(int code) {
    return code >= 0 && code < cellCodeCount ? codeNames[code] : "code " + std::to_string(code);
}

// -1 unless the point is over the panel, right of paletteLeft and within the palette row
// (paletteStep + 4 pixels below the panel top). Otherwise the slot is the step index: x =
// paletteLeft + 2 * paletteStep + 1 gives slot 2. A slot past the last code also gives -1.
int editorLook::paletteSlot(int x, int y) const {
    if (!overPanel(y) || x < paletteLeft || y >= panelTop() + paletteStep + 4) return -1;
    const int slot = (x - paletteLeft) / paletteStep;
    return slot < cellCodeCount ? slot : -1;
}

// Background first, then the stage, then the panel unless it is hidden; objects wear their evening
// colours when the scenery is the second forest.
void drawEditing(const imageTable& images, const background& scenery, const stageDocument& stage,
                 const editorLook& look) {
    scenery.draw();
    drawStage(images, stage, look, scenery.secondForest);
    if (look.panel != panelPlace::hidden) drawPanel(images, stage, look, scenery.secondForest);
}

}  // namespace komorebi
