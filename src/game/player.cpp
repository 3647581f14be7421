// SPDX-License-Identifier: MIT
#include "game/player.h"

#include <array>
#include <cstddef>

#include "game/animation.h"
#include "game/cell.h"

namespace komorebi {

namespace {

// Once the top of her box passes this height, the whole box is below the screen, and moveStep
// marks her as failing.
constexpr float screenHeight = 480.0F;
constexpr int halfCell = 16;  // a cell's centre from its corner
constexpr float fallSpeed = 5.0F;
constexpr float normalWalkSpeed = 0.5F;
constexpr float fastWalkSpeed = 0.75F;

// This table is indexed by heroAnim's value, so its order must follow the enum's.
constexpr const char* animKeys[heroAnimCount] = {"stand", "walk",     "fall",          "bump",     "down",     "land",
                                                 "crush", "crouch",   "standup",       "trap_reaction", "collision"};

// Reads grid[row][column] when both indices lie inside the grid.
bool cellAt(const stageGrid& grid, int row, int column, cell& code) {
    // Negative indices are refused first, so the size_t casts below cannot wrap around to huge
    // values.
    if (row < 0 || column < 0) return false;
    if (static_cast<std::size_t>(row) >= grid.size()) return false;
    const auto& cells = grid[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) >= cells.size()) return false;
    code = cellCode(cells[static_cast<std::size_t>(column)]);
    return true;
}

// Gives the length of a row, or 0 for a row past the grid, so callers need no bounds check.
int rowLength(const stageGrid& grid, std::size_t row) {
    return row < grid.size() ? static_cast<int>(grid[row].size()) : 0;
}

}  // namespace

const char* heroAnimKey(heroAnim anim) { return animKeys[static_cast<std::size_t>(anim)]; }

int heroAnimLength(heroAnim anim) {
    // The table is built once, on the first call, from each pose's picture key; later calls only
    // index into it.
    static const std::array<int, heroAnimCount> lengths = [] {
        std::array<int, heroAnimCount> table{};
        for (std::size_t i = 0; i < table.size(); ++i) table[i] = animationLength(animKeys[i]);
        return table;
    }();
    return lengths[static_cast<std::size_t>(anim)];
}

// The braces fill extentUp, extentDown, extentLeft and extentRight in that order. When walking,
// she reaches 8 px behind her centre and 5 px ahead of it.
boxExtents extentsOf(heroAnim anim) {
    switch (anim) {
        case heroAnim::walk:
            return {16.0F, 16.0F, 8.0F, 5.0F};
        case heroAnim::bump:
            return {16.0F, 16.0F, 6.0F, 5.0F};
        case heroAnim::crush:
            return {11.0F, 16.0F, 8.0F, 5.0F};
        case heroAnim::down:
            return {10.0F, 16.0F, 7.0F, 6.0F};
        case heroAnim::fall:
            return {16.0F, 16.0F, 8.0F, 16.0F};
        default:  // every pose without its own box (stand, crouch, trap_reaction, ...)
            return {0.0F, 16.0F, 0.0F, 16.0F};
    }
}

// She starts with the walking box, which matches the default anim, so updateBox gives a usable box
// before any setAnimation call.
player::player() : extents(extentsOf(heroAnim::walk)) {}

// shownFrame and extents are left out. Extents always comes from anim, and shownFrame only feeds
// the view.
bool player::operator==(const player& o) const {
    return faceLeft == o.faceLeft && animDone == o.animDone && falling == o.falling && failing == o.failing &&
           onTriangle == o.onTriangle && onGimmick == o.onGimmick && anim == o.anim && animCounter == o.animCounter &&
           x == o.x && y == o.y && top == o.top && bottom == o.bottom && left == o.left && right == o.right &&
           walkSpeed == o.walkSpeed;
}

void player::placeOnSign(int checkpointX, const stageGrid& grid) {
    const int rows = static_cast<int>(grid.size());
    int foundRow = 0;
    int foundColumn = 0;
    bool found = false;
    // With no checkpoint, she starts on the stage's start sign, found by scanning the rows from
    // the bottom up.
    if (checkpointX == 0) {
        // Lowest row first; row 0 and each row's last column are never searched.
        for (int r = rows - 1; r >= 1 && !found; --r) {
            const int length = rowLength(grid, static_cast<std::size_t>(r));
            for (int c = 0; c < length - 1; ++c) {
                if (cellCode(grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) == cell::signStart) {
                    foundRow = r;
                    foundColumn = c;
                    found = true;
                    break;
                }
            }
        }
        // Not found: the search ended on the last column of row 1.
        if (!found) foundColumn = rows > 1 ? rowLength(grid, 1) - 1 : 0;
    } else {
        // With a checkpoint, the column comes from its x, and the lowest signCenter in that column
        // gives the row. If there is no such cell, the row stays 0.
        foundColumn = checkpointX / cellSize;
        for (int r = rows - 1; r >= 1; --r) {
            cell code = cell::empty;
            if (cellAt(grid, r, foundColumn, code) && code == cell::signCenter) {
                foundRow = r;
                break;
            }
        }
    }
    // She is placed at the centre of the found cell: column 3 and row 12 give x = 3·cellSize + 16
    // and y = 12·cellSize + 16.
    x = static_cast<float>(cellSize * foundColumn + halfCell);
    y = static_cast<float>(cellSize * foundRow + halfCell);
    failing = false;
    updateBox();
}

void player::moveStep() {
    if (falling) {
        y += fallSpeed;
        anim = heroAnim::down;
    } else {
        x += walkSpeed;
        // A speedUp boost lasts for one step only, so checkTerrain has to set it again on each
        // frame she stands on such a cell.
        walkSpeed = normalWalkSpeed;
        anim = heroAnim::walk;
    }
    // The running animation continues: the counter is not reset here.
    extents = extentsOf(anim);
    updateBox();
    if (top > screenHeight) failing = true;
}

void player::setAnimation(heroAnim newAnim) {
    anim = newAnim;
    extents = extentsOf(anim);
    // Resetting the counter makes the new pose play from its first frame, whereas moveStep keeps
    // the counter running.
    animCounter = 0;
}

void player::updateBox() {
    // For example, walking at (100, 200) gives top 184, bottom 216, left 92 and right 105.
    top = y - extents.extentUp;
    bottom = y + extents.extentDown;
    left = x - extents.extentLeft;
    right = x + extents.extentRight;
}

void player::advanceAnimation(heroAnim shown) {
    // The length comes from the pose being shown, which can differ from her own anim.
    animDone = komorebi::advanceAnimation(animCounter, heroAnimLength(shown));
    // The frame is taken before the reset, so the view still draws the last frame reached when a
    // strip finishes.
    shownFrame = animCounter;
    if (animDone) animCounter = 0;
}

void player::checkTerrain(const stageGrid& grid) {
    const int rows = static_cast<int>(grid.size());
    const int columns = rowLength(grid, 0);
    const int leftCol = cellOf(left);
    const int rightCol = cellOf(right);
    const int bottomRow = cellOf(bottom);
    const int midRow = cellOf(y);

    // A wall ahead at centre height. The last column is never a wall.
    if (!falling && midRow < rows && rightCol < columns - 1) {
        cell code = cell::empty;
        if (cellAt(grid, midRow, rightCol, code) &&
            (code == cell::ground1 || code == cell::ground2 || code == cell::speedUp)) {
            failing = true;
            setAnimation(heroAnim::bump);
            return;
        }
    }

    // Ground under her back edge, so she walks on until she has left a ledge.
    cell code = cell::empty;
    if (bottomRow < rows && rightCol < columns && cellAt(grid, bottomRow, leftCol, code)) {
        if (isFloor(code)) {
            // This lifts her so that her bottom rests on the top edge of the floor row: a bottom 5
            // px into that row raises y by 5.
            y -= bottom - static_cast<float>(cellSize * bottomRow);
            falling = false;
            // The boost is set only on a speedUp cell, and moveStep drops it back after one step.
            if (code == cell::speedUp) walkSpeed = fastWalkSpeed;
        } else if (!onGimmick) {
            // Over a gap she starts falling, unless a gimmick is holding her up.
            falling = true;
        }
        updateBox();
    }

    // onGimmick takes priority over the terrain result, so she does not fall while she stands on a
    // gimmick.
    if (onGimmick) falling = false;
}

}  // namespace komorebi
