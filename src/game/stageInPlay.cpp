// SPDX-License-Identifier: MIT
#include "game/stageInPlay.h"

#include <charconv>
#include <cstring>
#include <string>

#include "platform/screen.h"

namespace komorebi {

namespace {

constexpr int halfScreen = 320;
constexpr int halfCell = 16;      // a cell's centre from its corner
constexpr int columnsDrawn = 21;  // one more than the screen holds, for the scrolled edge
constexpr float placeStartY = -16.0F;  // new blocks fall in from above the screen
constexpr float trippedDrift = 0.5F;

// A gimmick line names its switch's column as text; only the column's plain
// decimal form matches it.
bool switchColumnOf(const std::string& text, int& column) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, problem] = std::from_chars(first, last, column);
    return problem == std::errc{} && end == last && std::to_string(column) == text;
}

}  // namespace

void stageInPlay::start(const stageGrid& stageFileGrid, const std::vector<switchLine>& lines, int startLives) {
    grid = stageFileGrid;
    her.placeOnSign(checkpointX, grid);
    objects.build(grid, checkpointX);
    finishStart(lines, startLives);
}

void stageInPlay::startAt(const stageGrid& stageFileGrid, const std::vector<switchLine>& lines, int startLives,
                          int column, int row) {
    grid = stageFileGrid;
    checkpointX = 0;
    her.placeOnSign(0, grid);
    her.x = static_cast<float>(cellSize * column + cellSize / 2);
    her.y = static_cast<float>(cellSize * row + cellSize / 2);
    her.updateBox();
    objects.build(grid, 0);
    finishStart(lines, startLives);
}

void stageInPlay::finishStart(const std::vector<switchLine>& lines, int startLives) {
    switches.clear();
    for (const switchLine& line : lines) {
        switchAction action;
        // A line whose switch column is not written plainly never matches a switch.
        if (!switchColumnOf(line.switchColumn, action.switchColumn)) continue;
        action.value = line.value;
        action.column = line.column;
        action.row = line.row;
        switches.push_back(action);
    }
    updateView();
    lives = startLives;
    outcome_ = frameOutcome{};
    trapEnded_ = false;
}

int stageInPlay::stageWidth() const { return grid.empty() ? 0 : cellSize * static_cast<int>(grid[0].size()); }

frameOutcome stageInPlay::step(const frameInput& input) {
    stepToPicture(input);
    return finishStep();
}

void stageInPlay::stepToPicture(const frameInput& input) {
    outcome_ = frameOutcome{};
    if (her.failing) {
        outcome_.failingFrame = true;
        failingPicture();
        return;
    }
    showings = 1;
    placeBlock(input);
    her.moveStep();
    // Judged by last frame's view: the near layers stop with the view.
    outcome_.layersFollow = !her.falling && viewLeft > 0 && viewRight < stageWidth();
    objects.moveObjects(viewLeft, viewRight, her.x);
    her.checkTerrain(grid);
    objects.settleObjects(grid, viewRight);
    reactToObjects();
    const int pressedColumn = objects.resolveContacts(viewRight);
    if (pressedColumn != -1) applySwitch(pressedColumn);
    updateView();
    checkStageEnd();
    // The frame's picture: the objects, then her.
    static_cast<void>(objects.animateObjects(viewRight, 0));
    her.advanceAnimation(her.anim);
}

frameOutcome stageInPlay::finishStep() {
    if (outcome_.failingFrame) failingRest();
    return outcome_;
}

// She is shown, and the objects over her a second time: the failure is
// counted when her strip has ended (and a trap's spring, for a trap).
void stageInPlay::failingPicture() {
    showings = 2;
    static_cast<void>(objects.animateObjects(viewRight, 0));
    her.advanceAnimation(her.anim);
    trapEnded_ = objects.animateObjects(viewRight, 1);
}

void stageInPlay::failingRest() {
    if (her.animDone && (her.anim != heroAnim::trapReaction || trapEnded_)) {
        --lives;
        if (lives < 0) {
            outcome_.gameOver = true;
        } else {
            outcome_.failed = true;
        }
    }
    if (her.anim == heroAnim::fall) her.x += trippedDrift;
    objects.moveObjects(viewLeft, viewRight, her.x);
    objects.settleObjects(grid, viewRight);
    // A switch pressed now changes nothing.
    static_cast<void>(objects.resolveContacts(viewRight));
}

void stageInPlay::updateView() {
    const int a = static_cast<int>(her.x);
    viewLeft = a - halfScreen;
    if (viewLeft <= 0) {
        viewLeft = 0;
        viewRight = screenWidth;
        firstColumn = 0;
        lastColumn = columnsDrawn;
        return;
    }
    viewRight = a + halfScreen;
    const int width = stageWidth();
    if (viewRight >= width) {
        viewRight = width;
        viewLeft = width - screenWidth;
        // A stage narrower than the screen is shown from its left edge.
        if (viewLeft < 0) viewLeft = 0;
    }
    firstColumn = viewLeft / cellSize;
    lastColumn = firstColumn + columnsDrawn;
}

void stageInPlay::checkStageEnd() {
    if (!(her.left > static_cast<float>(viewRight))) return;
    outcome_.cleared = true;
}

void stageInPlay::placeBlock(const frameInput& input) {
    float fx = static_cast<float>(input.mouseX);
    if (fx >= static_cast<float>(screenWidth)) fx = static_cast<float>(screenWidth - 1);
    float fy = static_cast<float>(input.mouseY);
    if (fy >= static_cast<float>(screenHeight)) fy = static_cast<float>(screenHeight - 1);
    const int column = static_cast<int>(static_cast<float>(viewLeft) + fx) / cellSize;
    previewX = static_cast<float>(cellSize * column + halfCell);
    const int row = static_cast<int>(fy) / cellSize;
    previewY = static_cast<float>(cellSize * row + halfCell);
    // One block per frame; a square wins over a triangle.
    if (input.releasedLeft) {
        objects.placeObject(objectKind::square, previewX, placeStartY, previewY);
    } else if (input.releasedRight) {
        objects.placeObject(objectKind::triangle, previewX, placeStartY, previewY);
    }
}

void stageInPlay::applySwitch(int column) {
    for (const switchAction& change : switches) {
        if (change.switchColumn != column) continue;
        if (change.row < 0 || change.column < 0) continue;
        const auto row = static_cast<std::size_t>(change.row);
        const auto col = static_cast<std::size_t>(change.column);
        if (row >= grid.size() || col >= grid[row].size()) continue;
        grid[row][col] = change.value;
    }
}

bool stageInPlay::operator==(const stageInPlay& o) const {
    return lives == o.lives && checkpointX == o.checkpointX && viewLeft == o.viewLeft && viewRight == o.viewRight &&
           firstColumn == o.firstColumn && lastColumn == o.lastColumn && her == o.her && objects == o.objects &&
           grid == o.grid && switches == o.switches;
}

}  // namespace komorebi
