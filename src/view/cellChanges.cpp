// SPDX-License-Identifier: MIT
#include "view/cellChanges.h"

#include "game/cell.h"
#include "game/stageObject.h"
#include "platform/platformAccess.h"
#include "view/stageView.h"

namespace komorebi {

namespace {

// Turns cell codes into pictures and draws, over the stage, the cells a switch would change. A
// fading flash can be drawn over the same cells. changesOfSwitch turns the stage's switch actions
// into a list of changes, and both drawing functions take that list.
constexpr unsigned orange = 0xFF9030;
constexpr unsigned black = 0x000000;
constexpr unsigned light = 0xFFF6D2;
constexpr int lastCode = static_cast<int>(cell::trap);

// Each edge is a 1-pixel strip inside the box; the sides stop short of the top and bottom strips,
// so no corner is drawn twice at a half alpha.
void outline(int left, int top, int right, int bottom, unsigned colour, int alpha) {
    plat().drawBox(left, top, right, top + 1, colour, alpha);
    plat().drawBox(left, bottom - 1, right, bottom, colour, alpha);
    plat().drawBox(left, top + 1, left + 1, bottom - 1, colour, alpha);
    plat().drawBox(right - 1, top + 1, right, bottom - 1, colour, alpha);
}

}  // namespace

const char* cellPictureKey(int code) {
    // Codes outside 1..trap have no picture. A terrain picture is used before an object look, and
    // a switch shows its off look.
    if (code <= 0 || code > lastCode) return nullptr;
    if (const char* key = terrainKey(cellCode(code))) return key;
    switch (cellCode(code)) {
        case cell::signCenter: return lookKey(objectLook::signCenter);
        case cell::meteo: return lookKey(objectLook::meteo);
        case cell::rock: return lookKey(objectLook::rock);
        case cell::stone: return lookKey(objectLook::stone);
        case cell::switchCell: return lookKey(objectLook::switchOff);
        case cell::trap: return lookKey(objectLook::trap);
        default: return nullptr;
    }
}

std::vector<cellChange> changesOfSwitch(const stageInPlay& play, int switchColumn) {
    std::vector<cellChange> changes;
    // Only actions of this switch that name a real cell, with no negative column or row, are kept,
    // in the stage's order.
    for (const switchAction& action : play.switches) {
        if (action.switchColumn == switchColumn && action.column >= 0 && action.row >= 0)
            changes.push_back(cellChange{action.column, action.row, action.value});
    }
    return changes;
}

void drawCellChanges(const imageTable& images, const std::vector<cellChange>& changes, int viewLeft, bool evening) {
    for (const cellChange& change : changes) {
        // Column is in stage pixels, so viewLeft shifts it onto the screen; rows do not scroll.
        const int x = change.column * cellSize - viewLeft;
        const int y = change.row * cellSize;
        // A new value with a picture is shown at the cell centre under a faint orange tint; one
        // without a picture is shown as a darkened cell.
        if (const char* key = cellPictureKey(change.value)) {
            drawObjectPicture(images, key, static_cast<float>(x + cellSize / 2), static_cast<float>(y + cellSize / 2),
                              evening);
            plat().drawBox(x, y, x + cellSize, y + cellSize, orange, 60);
        } else {
            plat().drawBox(x, y, x + cellSize, y + cellSize, black, 130);
        }
        outline(x, y, x + cellSize, y + cellSize, orange, 255);
        outline(x + 1, y + 1, x + cellSize - 1, y + cellSize - 1, orange, 140);
    }
}

void drawCellFlash(const std::vector<cellChange>& changes, int viewLeft, float strength) {
    if (strength <= 0.0F) return;
    // Strength 1 gives alpha 200 and no growth; strength 0.5 gives alpha 100 and an outline grown
    // 3 pixels on each side, so the flash spreads as it fades.
    const int alpha = static_cast<int>(200.0F * strength);
    const int grow = static_cast<int>(6.0F * (1.0F - strength));
    for (const cellChange& change : changes) {
        const int x = change.column * cellSize - viewLeft;
        const int y = change.row * cellSize;
        plat().drawBox(x, y, x + cellSize, y + cellSize, light, alpha / 2);
        outline(x - grow, y - grow, x + cellSize + grow, y + cellSize + grow, light, alpha);
    }
}

}  // namespace komorebi
