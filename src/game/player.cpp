#include "game/player.h"

#include <cstddef>

namespace komorebi {

namespace {

constexpr float screenHeight = 480.0F;
constexpr int halfCell = 16;  // a cell's centre from its corner
constexpr float fallSpeed = 5.0F;
constexpr float normalWalkSpeed = 0.5F;
constexpr float fastWalkSpeed = 0.75F;

// Used for every pose without its own row (stand, crouch, trap_reaction, ...).
constexpr boxExtents defaultExtents{0.0F, 16.0F, 0.0F, 16.0F};

// Reads grid[row][column] when both indices lie inside the grid.
bool cellAt(const stageGrid& grid, int row, int column, int& code) {
    if (row < 0 || column < 0) return false;
    if (static_cast<std::size_t>(row) >= grid.size()) return false;
    const auto& cells = grid[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) >= cells.size()) return false;
    code = cells[static_cast<std::size_t>(column)];
    return true;
}

int rowLength(const stageGrid& grid, std::size_t row) {
    return row < grid.size() ? static_cast<int>(grid[row].size()) : 0;
}

}  // namespace

player::player() {
    extentsTable.emplace("walk", boxExtents{16.0F, 16.0F, 8.0F, 5.0F});
    extentsTable.emplace("bump", boxExtents{16.0F, 16.0F, 6.0F, 5.0F});
    extentsTable.emplace("crush", boxExtents{11.0F, 16.0F, 8.0F, 5.0F});
    extentsTable.emplace("down", boxExtents{10.0F, 16.0F, 7.0F, 6.0F});
    extentsTable.emplace("fall", boxExtents{16.0F, 16.0F, 8.0F, 16.0F});
    animKey = "walk";
    loadExtents();
    animCounter = 0;
}

void player::placeOnSign(int checkpointX, const stageGrid& stageGrid) {
    grid = stageGrid;
    const int rows = static_cast<int>(grid.size());
    int foundRow = 0;
    int foundColumn = 0;
    bool found = false;
    if (checkpointX == 0) {
        // Lowest row first; row 0 and each row's last column are never searched.
        for (int r = rows - 1; r >= 1 && !found; --r) {
            const int length = rowLength(grid, static_cast<std::size_t>(r));
            for (int c = 0; c < length - 1; ++c) {
                if (grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == cell::signStart) {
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
        foundColumn = checkpointX / cellSize;
        for (int r = rows - 1; r >= 1; --r) {
            int code = 0;
            if (cellAt(grid, r, foundColumn, code) && code == cell::signCenter) {
                foundRow = r;
                break;
            }
        }
    }
    x = static_cast<float>(cellSize * foundColumn + halfCell);
    y = static_cast<float>(cellSize * foundRow + halfCell);
    failing = false;
    updateBox();
}

void player::moveStep() {
    if (falling) {
        y += fallSpeed;
        animKey = "down";
    } else {
        x += walkSpeed;
        walkSpeed = normalWalkSpeed;
        animKey = "walk";
    }
    // The running animation continues: the counter is not reset here.
    loadExtents();
    updateBox();
    if (top > screenHeight) failing = true;
}

void player::setAnimation(const std::string& key) {
    animKey = key;
    loadExtents();
    animCounter = 0;
}

void player::loadExtents() {
    const auto found = extentsTable.find(animKey);
    extents = found != extentsTable.end() ? found->second : defaultExtents;
}

void player::updateBox() {
    top = y - extents.extentUp;
    bottom = y + extents.extentDown;
    left = x - extents.extentLeft;
    right = x + extents.extentRight;
}

void player::checkTerrain() {
    const int rows = static_cast<int>(grid.size());
    const int columns = rowLength(grid, 0);
    const int leftCol = cellOf(left);
    const int rightCol = cellOf(right);
    const int bottomRow = cellOf(bottom);
    const int midRow = cellOf(y);

    // A wall ahead at centre height. The last column is never a wall.
    if (!falling && midRow < rows && rightCol < columns - 1) {
        int code = 0;
        if (cellAt(grid, midRow, rightCol, code) &&
            (code == cell::ground1 || code == cell::ground2 || code == cell::speedUp)) {
            failing = true;
            setAnimation("bump");
            return;
        }
    }

    // Ground under her back edge, so she walks on until she has left a ledge.
    int code = 0;
    if (bottomRow < rows && rightCol < columns && cellAt(grid, bottomRow, leftCol, code)) {
        if (code == cell::ground1 || code == cell::speedUp) {
            y -= bottom - static_cast<float>(cellSize * bottomRow);
            falling = false;
            if (code == cell::speedUp) walkSpeed = fastWalkSpeed;
        } else if (!onGimmick) {
            falling = true;
        }
        updateBox();
    }

    if (onGimmick) falling = false;
}

}  // namespace komorebi
