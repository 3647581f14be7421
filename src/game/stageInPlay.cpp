// SPDX-License-Identifier: MIT
#include "game/stageInPlay.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/boxesOverlap.h"
#include "platform/fnvHash.h"
#include "platform/screen.h"

namespace komorebi {

namespace {

constexpr int halfScreen = 320;
constexpr int halfCell = 16;      // a cell's centre from its corner
constexpr int columnsDrawn = 21;  // one more than the screen holds, for the scrolled edge
constexpr int nearDistance = 32;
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

bool near(const player& heroine, const stageObject& object) {
    return std::abs(static_cast<int>(heroine.x - object.x)) <= nearDistance;
}

void crush(player& heroine) {
    heroine.failing = true;
    heroine.setAnimation(heroAnim::crush);
}

void bump(player& heroine) {
    heroine.failing = true;
    heroine.setAnimation(heroAnim::bump);
}

// Her feet onto the object's top edge.
void standOn(player& heroine, const stageObject& object) {
    heroine.y -= heroine.bottom - object.top;
    heroine.updateBox();
}

// Returns true when she fails on this block.
bool meetTriangle(player& heroine, const stageObject& s) {
    heroine.onTriangle = true;
    if (s.top < heroine.top && heroine.top < s.bottom) {
        // A resting ramp ahead of her centre passes over her head.
        if (s.state == objectState::falling || s.x <= heroine.x) {
            crush(heroine);
            return true;
        }
        return false;
    }
    if (s.bottom < heroine.bottom) return false;
    heroine.falling = false;
    // The ramp rises one pixel per pixel from its left edge.
    const float d = heroine.x - s.left;
    if (d > 0.0F && d <= static_cast<float>(cellSize)) {
        heroine.y += s.bottom - heroine.bottom;
        heroine.y -= d;
        heroine.updateBox();
    }
    return false;
}

// Squares, and triangles that carry another triangle.
bool meetSquare(player& heroine, const stageObject& s) {
    if (s.top >= heroine.bottom) {
        heroine.falling = false;
        return false;
    }
    if (s.top < heroine.top && heroine.top < s.bottom) {
        if (heroine.onTriangle && s.x > heroine.x) return false;
        crush(heroine);
        return true;
    }
    if (s.top < heroine.y && heroine.y < s.bottom && s.left < heroine.right) {
        if (!heroine.falling) {
            bump(heroine);
            return true;
        }
        standOn(heroine, s);
        heroine.falling = false;
    }
    return false;
}

// The state's hash over the bytes of its plain values.
class hasher {
public:
    template <typename value>
    void add(const value& v) {
        hash_.add(v);
    }
    void addObject(const stageObject& o) {
        add(o.kind);
        add(o.state);
        add(o.look);
        add(o.frameCounter);
        add(o.speed);
        add(o.x);
        add(o.y);
        add(o.targetY);
        add(o.top);
        add(o.bottom);
        add(o.left);
        add(o.right);
    }
    std::uint64_t value() const { return hash_.value(); }

private:
    fnvHash hash_;
};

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

void stageInPlay::reactToObjects() {
    her.onTriangle = false;
    for (const stageObject& s : objects.placedObjects) {
        if (!near(her, s) || !boxesOverlap(her, s)) continue;
        bool failed = false;
        if (s.kind == objectKind::triangle) {
            failed = meetTriangle(her, s);
        } else if (s.kind == objectKind::square || s.kind == objectKind::coveredTriangle) {
            failed = meetSquare(her, s);
        }
        if (failed) return;
    }

    her.onGimmick = false;
    // Finishing a gimmick changes only the one being met, and after its last
    // read; nothing adds to the list or takes from it here.
    const std::vector<stageObject>& pieces = objects.gimmicks;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const stageObject& g = pieces[i];
        if (g.left > static_cast<float>(viewRight)) break;
        if (!near(her, g) || !boxesOverlap(her, g)) continue;
        const int index = static_cast<int>(i);
        switch (g.kind) {
            case objectKind::signCenter:
                if (g.state == objectState::resting) {
                    ++lives;
                    outcome_.checkpoint = true;
                    objects.triggerGimmick(index);
                    checkpointX = static_cast<int>(her.right);
                }
                break;
            case objectKind::meteo:
                if (g.state == objectState::falling) {
                    if (g.top <= her.y || g.bottom <= her.bottom) {
                        crush(her);
                        return;
                    }
                } else if (g.state == objectState::resting && !her.onTriangle) {
                    // A waiting meteor hangs above the screen, so this hardly ever happens.
                    if (g.top < her.y && her.y < g.bottom && g.x < her.x) {
                        bump(her);
                        return;
                    }
                    standOn(her, g);
                    her.falling = false;
                    her.onGimmick = true;
                }
                // A landed meteor lets her pass.
                break;
            case objectKind::rock:
                if (her.falling) {
                    standOn(her, g);
                    her.falling = false;
                    her.onGimmick = true;
                } else if (g.top == her.bottom) {
                    her.onGimmick = true;
                } else if (!her.onTriangle) {
                    her.x -= her.right - g.left;
                    her.updateBox();
                    objects.triggerGimmick(index);
                    her.failing = true;
                    her.setAnimation(heroAnim::collision);
                    return;
                } else if (!(g.left > her.x)) {
                    standOn(her, g);
                    her.onGimmick = true;
                }
                break;
            case objectKind::stone:
                if (!her.falling && !her.onTriangle) {
                    her.failing = true;
                    her.setAnimation(heroAnim::fall);
                    return;
                }
                break;
            case objectKind::switchKind:
                if (g.state != objectState::finished) {
                    applySwitch(static_cast<int>(g.x / static_cast<float>(cellSize)));
                    objects.triggerGimmick(index);
                }
                break;
            case objectKind::trap:
                if (g.x < her.x) {
                    objects.triggerGimmick(index);
                    her.failing = true;
                    her.setAnimation(heroAnim::trapReaction);
                    return;
                }
                break;
            default:
                break;
        }
    }
}

bool stageInPlay::operator==(const stageInPlay& o) const {
    return lives == o.lives && checkpointX == o.checkpointX && viewLeft == o.viewLeft && viewRight == o.viewRight &&
           firstColumn == o.firstColumn && lastColumn == o.lastColumn && her == o.her && objects == o.objects &&
           grid == o.grid && switches == o.switches;
}

std::uint64_t stageInPlay::hash() const {
    hasher h;
    h.add(lives);
    h.add(checkpointX);
    h.add(viewLeft);
    h.add(viewRight);
    h.add(her.faceLeft);
    h.add(her.animDone);
    h.add(her.falling);
    h.add(her.failing);
    h.add(her.onTriangle);
    h.add(her.onGimmick);
    h.add(her.anim);
    h.add(her.animCounter);
    h.add(her.x);
    h.add(her.y);
    h.add(her.walkSpeed);
    h.add(objects.gimmicks.size());
    for (const stageObject& o : objects.gimmicks) h.addObject(o);
    h.add(objects.placedObjects.size());
    for (const stageObject& o : objects.placedObjects) h.addObject(o);
    // The grid changes only where switches write: its size and those cells.
    h.add(grid.size());
    for (const switchAction& s : switches) {
        const auto row = static_cast<std::size_t>(s.row);
        const auto col = static_cast<std::size_t>(s.column);
        if (row < grid.size() && col < grid[row].size()) h.add(grid[row][col]);
    }
    return h.value();
}

}  // namespace komorebi
