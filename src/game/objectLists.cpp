// SPDX-License-Identifier: MIT
#include "game/objectLists.h"

#include <algorithm>
#include <cstdlib>

#include "game/animation.h"

namespace komorebi {

namespace {

// Pixels per frame for falling blocks and gimmicks.
constexpr float fallSpeed = 6.0F;
// Pixels per frame while a rock rolls left.
constexpr float rockSpeed = 1.0F;
constexpr float meteorStartY = -8.0F;  // waits just above the screen
// A waiting meteor starts to fall once its left edge is less than this far right of her centre.
constexpr float meteorStartDistance = 16.0F;
// Centre distance in pixels at or beyond which two objects are not tested against each other.
constexpr int contactRange = 32;
// Slack when deciding which of two overlapping objects is the upper one.
constexpr float overlapTolerance = 6.0F;
constexpr float columnScale = 0.03125F;  // 1 / 32

// Truncated distances between the two centres.
int dx(const stageObject& a, const stageObject& b) { return std::abs(static_cast<int>(a.x - b.x)); }
int dy(const stageObject& a, const stageObject& b) { return std::abs(static_cast<int>(a.y - b.y)); }

// Every edge counts, as in boxesOverlap.
bool overlap(const stageObject& a, const stageObject& b) {
    return b.right >= a.left && b.bottom >= a.top && b.left <= a.right && b.top <= a.bottom;
}

// a's bottom edge onto b's top edge.
void putOn(stageObject& a, const stageObject& b) { a.y -= a.bottom - b.top; }

// Bottom edge onto the top of the given row. The box is refreshed by the caller.
void landOnRow(stageObject& object, int row) { object.y -= object.bottom - static_cast<float>(cellSize * row); }

// For example, x 400 × 1/32 = 12.5, which truncates to column 12.
int switchColumn(const stageObject& object) { return static_cast<int>(object.x * columnScale); }


// The cell under a world point and its code; false when outside the grid.
bool cellAt(const stageGrid& grid, float px, float py, int& column, int& row, cell& code) {
    // The column and row are set even when the point is outside the grid.
    column = cellOf(px);
    row = cellOf(py);
    if (grid.empty()) return false;
    const int columns = static_cast<int>(grid[0].size());
    const int rows = static_cast<int>(grid.size());
    if (column < 0 || column >= columns || row < 0 || row >= rows) return false;
    const auto& cells = grid[static_cast<std::size_t>(row)];
    // A row shorter than row 0 reads as empty beyond its end.
    code = column < static_cast<int>(cells.size()) ? cellCode(cells[static_cast<std::size_t>(column)]) : cell::empty;
    return true;
}

}  // namespace

// Rebuilds both lists. Sign, meteor, rock, stone, switch and trap cells become gimmicks, with a 32
// × 32 box on the cell centre before each kind's own box. The last row and the last column are
// never scanned. objectKind takes the cell's code number as it is.
void objectLists::build(const stageGrid& grid, int checkpointX) {
    gimmicks.clear();
    placedObjects.clear();
    if (grid.empty()) return;
    const int columns = static_cast<int>(grid[0].size());
    const int rows = static_cast<int>(grid.size());
    if (columns == 1) return;
    // Column by column, so that the list is sorted from left to right: the
    // per-frame steps stop at the first gimmick right of the view.
    for (int c = 0; c <= columns - 2; ++c) {
        for (int r = 0; r <= rows - 2; ++r) {
            const auto& cells = grid[static_cast<std::size_t>(r)];
            // A row shorter than column c is skipped for that column.
            if (c >= static_cast<int>(cells.size())) continue;
            const std::int32_t code = cells[static_cast<std::size_t>(c)];
            if (cellCode(code) != cell::signCenter && (code < static_cast<std::int32_t>(cell::meteo) ||
                                                       code > static_cast<std::int32_t>(cell::trap)))
                continue;
            stageObject object;
            object.kind = static_cast<objectKind>(code);
            object.x = static_cast<float>(cellSize * c + 16);
            object.y = static_cast<float>(cellSize * r + 16);
            object.top = object.y - 16.0F;
            object.bottom = object.y + 16.0F;
            object.left = object.x - 16.0F;
            object.right = object.x + 16.0F;
            switch (cellCode(code)) {
                case cell::signCenter:
                    object.look = objectLook::signCenter;
                    // A restart from a sign counts it and every sign behind it as
                    // passed; a sign further on still gives its life.
                    if (checkpointX != 0 && c <= checkpointX / cellSize) object.state = objectState::finished;
                    break;
                case cell::meteo:
                    object.look = objectLook::meteo;
                    // Whatever its row, a meteor waits at y -8.
                    object.y = meteorStartY;
                    object.top = object.y - 16.0F;
                    object.bottom = object.y + 16.0F;
                    break;
                case cell::rock:
                    object.look = objectLook::rock;
                    // A rock starts falling at once.
                    object.state = objectState::falling;
                    object.speed = rockSpeed;
                    break;
                case cell::stone:
                    object.look = objectLook::stone;
                    // A 4 × 5 box in the cell's bottom-left corner.
                    object.top = object.y + 11.0F;
                    object.bottom = object.y + 16.0F;
                    object.left = object.x - 16.0F;
                    object.right = object.x - 12.0F;
                    break;
                case cell::switchCell:
                    // Narrower on the left than the box rule until its first update.
                    object.look = objectLook::switchOff;
                    object.top = object.y + 4.0F;
                    object.bottom = object.y + 16.0F;
                    object.left = object.x;
                    object.right = object.x + 9.0F;
                    break;
                default:  // trap
                    object.look = objectLook::trap;
                    // A 2 × 1 box at the bottom centre of the cell.
                    object.top = object.y + 15.0F;
                    object.bottom = object.y + 16.0F;
                    object.left = object.x - 1.0F;
                    object.right = object.x + 1.0F;
                    break;
            }
            gimmicks.push_back(object);
        }
    }
}

// Advances the strips of gimmicks left of viewRight and of every placed block. It records each
// frame in shownFrame[pass] and the counts in shown[pass]. It returns true when a sprung trap's
// strip ends, leaving later objects unadvanced.
bool objectLists::animateObjects(int viewRight, int pass) {
    const auto showing = static_cast<std::size_t>(pass);
    shown[showing] = {};
    for (stageObject& object : gimmicks) {
        if (object.left >= static_cast<float>(viewRight)) break;
        ++shown[showing].gimmicks;
        const bool stoppedRock = object.kind == objectKind::rock && object.state == objectState::finished;
        // A stopped rock's count restarts from 0 every frame, so it never runs on.
        if (stoppedRock) object.frameCounter = 0;
        // A pressed switch is gone from the picture.
        if (object.kind == objectKind::switchKind && object.state == objectState::finished) continue;
        const bool ended = advanceAnimation(object.frameCounter, lookLength(object.look));
        object.shownFrame[showing] = object.frameCounter;
        // The sprung trap's strip ends the showing: nothing after it is shown.
        if (ended && object.look == objectLook::trapAnim) {
            shown[showing].cutByTrap = true;
            return true;
        }
        // A rock's strip loops while it moves.
        if (ended && object.kind == objectKind::rock) object.frameCounter = 0;
    }
    for (stageObject& object : placedObjects) {
        static_cast<void>(advanceAnimation(object.frameCounter, lookLength(object.look)));
        object.shownFrame[showing] = object.frameCounter;
    }
    return false;
}

int objectLists::remainingBlocks() const {
    // Never below 0, even when the list holds more than the cap.
    return std::max(0, maxPlacedObjects - static_cast<int>(placedObjects.size()));
}

void objectLists::placeObject(objectKind kind, float x, float y, float targetY) {
    // A full list or a kind other than square or triangle places nothing.
    if (static_cast<int>(placedObjects.size()) >= maxPlacedObjects) return;
    if (kind != objectKind::square && kind != objectKind::triangle) return;
    stageObject object;
    object.kind = kind;
    object.look = kind == objectKind::square ? objectLook::square : objectLook::triangle;
    object.state = objectState::falling;
    object.speed = 0.0F;
    object.frameCounter = 0;
    object.x = x;
    object.y = y;
    object.targetY = targetY;
    updateObjectBox(object);
    placedObjects.push_back(object);
}

void objectLists::triggerGimmick(int index) {
    // An index outside the list is ignored. A trap switches to its sprung strip.
    if (index < 0 || index >= static_cast<int>(gimmicks.size())) return;
    stageObject& object = gimmicks[static_cast<std::size_t>(index)];
    object.state = objectState::finished;
    if (object.look == objectLook::trap) object.look = objectLook::trapAnim;
}

// Objects wholly left of the view are erased. Placed blocks fall until they reach their target
// height. Gimmicks stop at the first one past the view, so those further right stay still until
// the view reaches them.
void objectLists::moveObjects(int viewLeft, int viewRight, float heroineX) {
    const float leftEdge = static_cast<float>(viewLeft);
    const float rightEdge = static_cast<float>(viewRight);
    for (auto it = placedObjects.begin(); it != placedObjects.end();) {
        if (it->right < leftEdge) {
            it = placedObjects.erase(it);  // the next one is still moved this frame
            continue;
        }
        if (it->state == objectState::falling) {
            it->y += fallSpeed;
            // The block snaps to the target and rests; settleObjects may land it earlier on a
            // floor.
            if (it->targetY <= it->y) {
                it->y = it->targetY;
                it->state = objectState::resting;
            }
        }
        updateObjectBox(*it);
        ++it;
    }
    for (auto it = gimmicks.begin(); it != gimmicks.end();) {
        if (it->right < leftEdge) {
            it = gimmicks.erase(it);
            continue;
        }
        if (rightEdge < it->left) break;
        switch (it->state) {
            case objectState::falling:
                it->y += fallSpeed;
                break;
            case objectState::rollingLeft:
                it->x -= it->speed;
                break;
            case objectState::finished:
                break;
            // Resting objects: a meteor starts falling when she comes near, and a rock starts at
            // once. For example, a left edge of 500 with her at 490 gives 10 < 16, so the meteor
            // falls.
            default:
                if (it->kind == objectKind::meteo && it->left - heroineX < meteorStartDistance)
                    it->state = objectState::falling;
                if (it->kind == objectKind::rock) it->state = objectState::falling;
                break;
        }
        updateObjectBox(*it);
        ++it;
    }
}

// Lands falling blocks whose bottom-centre point is in a floor cell, then settles gimmicks up to
// the view's right edge. For example, a bottom of 230 is in row 7, whose top is 224, so y drops by
// 6.
void objectLists::settleObjects(const stageGrid& grid, int viewRight) {
    int column = 0;
    int row = 0;
    cell code = cell::empty;
    for (stageObject& object : placedObjects) {
        if (object.state != objectState::falling) continue;
        if (cellAt(grid, object.x, object.bottom, column, row, code) && isFloor(code)) {
            landOnRow(object, row);
            object.state = objectState::resting;
            updateObjectBox(object);
        }
    }
    const float rightEdge = static_cast<float>(viewRight);
    for (stageObject& object : gimmicks) {
        if (rightEdge < object.left) break;
        const bool rock = object.kind == objectKind::rock;
        // Gimmicks are tested first at the bottom-right corner: a floor lands them, and a rock
        // over anything else starts falling.
        if (!cellAt(grid, object.right, object.bottom, column, row, code)) continue;
        if (isFloor(code)) {
            landOnRow(object, row);
            if (rock) object.state = objectState::rollingLeft;
        } else if (rock) {
            object.state = objectState::falling;
        }
        if (object.state == objectState::falling) {
            // A falling gimmick is checked again under its centre; a rock lands rolling and any
            // other gimmick lands finished.
            if (!cellAt(grid, object.x, object.bottom, column, row, code)) continue;
            if (isFloor(code)) {
                landOnRow(object, row);
                object.state = rock ? objectState::rollingLeft : objectState::finished;
            }
        } else if (object.state == objectState::rollingLeft) {
            // The point tested is the rolling rock's left edge at centre height. A ground or
            // rock-only wall cell pushes it to that cell's right edge, stopping it on ground and
            // setting it resting at a rock-only wall.
            if (!cellAt(grid, object.left, object.y, column, row, code)) continue;
            if (isFloor(code) || code == cell::fakeGround2) {
                // For example, a left edge at 95 in column 2 moves x by 96 - 95 = 1.
                object.x += static_cast<float>(cellSize * (column + 1)) - object.left;
                object.state = isFloor(code) ? objectState::finished : objectState::resting;
            }
            if (!cellAt(grid, object.right, object.bottom, column, row, code)) continue;
            // Empty under its bottom-right corner, the rock falls.
            if (code == cell::empty) object.state = objectState::falling;
        }
        updateObjectBox(object);
    }
}

// Settles touching objects in three passes: placed blocks together, rocks and switches among the
// gimmicks, then gimmicks against placed blocks. It returns the column of the switch pressed last
// this frame, or -1.
int objectLists::resolveContacts(int viewRight) {
    int result = -1;
    const float rightEdge = static_cast<float>(viewRight);

    // Placed objects: only a later object is moved onto an earlier one.
    for (std::size_t i = 0; i < placedObjects.size(); ++i) {
        stageObject& p = placedObjects[i];
        for (std::size_t j = i + 1; j < placedObjects.size(); ++j) {
            stageObject& q = placedObjects[j];
            const bool bothTriangles = p.kind == objectKind::triangle && q.kind == objectKind::triangle;
            // A resting later triangle on an earlier one turns the earlier one into a covered
            // triangle, which she meets as a square.
            if (q.state == objectState::resting) {
                if (bothTriangles && dx(p, q) < contactRange && overlap(p, q)) p.kind = objectKind::coveredTriangle;
            } else if (dy(p, q) <= contactRange && dx(p, q) < contactRange && overlap(p, q)) {
                putOn(q, p);
                updateObjectBox(q);
                if (p.state == objectState::resting) {
                    if (bothTriangles) {
                        p.kind = objectKind::coveredTriangle;
                    } else {
                        q.state = objectState::resting;
                    }
                }
            }
        }
    }

    // Gimmicks against each other: only rocks and switches start a pair.
    if (gimmicks.size() != 1) {
        for (std::size_t i = 0; i + 1 < gimmicks.size(); ++i) {
            stageObject& g = gimmicks[i];
            // Only gimmicks inside the view are paired.
            if (rightEdge < g.left) continue;
            if (g.kind == objectKind::rock || g.kind == objectKind::switchKind) {
                for (std::size_t j = i + 1; j < gimmicks.size(); ++j) {
                    stageObject& r = gimmicks[j];
                    if (rightEdge < r.left) break;
                    // Either distance under 32 is enough before the box test.
                    if (dx(g, r) < contactRange || dy(g, r) < contactRange) {
                        if (overlap(g, r)) {
                            if (r.kind == objectKind::rock && g.kind == objectKind::switchKind) {
                                result = switchColumn(g);
                                g.state = objectState::finished;
                            } else if (r.kind == objectKind::rock && g.kind == objectKind::rock) {
                                // Two rocks at one height: the one further right is pushed clear
                                // to the other's right edge, and both stop.
                                if (r.y == g.y) {
                                    if (r.x > g.x) {
                                        r.x += g.right - r.left;
                                    } else {
                                        g.x += r.right - g.left;
                                    }
                                    r.state = objectState::finished;
                                    g.state = objectState::finished;
                                } else if (r.y > g.y) {
                                    putOn(g, r);
                                    if (r.state != objectState::falling) g.state = objectState::rollingLeft;
                                } else {
                                    putOn(r, g);
                                }
                            } else if (r.kind == objectKind::switchKind && g.kind == objectKind::rock) {
                                result = switchColumn(r);
                                r.state = objectState::finished;
                            }
                        }
                    }
                    // Refreshed for each pair tested, touching or not.
                    updateObjectBox(r);
                }
            }
            updateObjectBox(g);
        }
    }

    // Gimmicks against placed objects.
    for (stageObject& r : gimmicks) {
        // The list runs left to right, so the first gimmick past the view ends the pass.
        if (rightEdge < r.left) return result;
        for (stageObject& s : placedObjects) {
            if (dx(r, s) >= contactRange) continue;
            if (r.kind == objectKind::meteo) {
                if (!overlap(r, s)) continue;
                // The block counts as under the meteor when its centre is at or below the meteor's
                // level, which is lowered by 6 while falling. For example, a falling meteor at y
                // 100 has level 94, so a block at y 96 carries it.
                const float level = r.state == objectState::falling ? r.y - overlapTolerance : r.y;
                if (s.y >= level) {
                    if (r.state != objectState::resting) putOn(r, s);
                    if (s.state == objectState::resting) r.state = objectState::finished;
                    updateObjectBox(r);
                } else {
                    if (r.state == objectState::finished) putOn(s, r);
                    if (s.state == objectState::resting) r.state = objectState::finished;
                    updateObjectBox(s);
                }
            } else if (r.kind == objectKind::rock) {
                if (!overlap(r, s)) continue;
                if (r.state == objectState::falling) {
                    // A falling rock coming down onto a block is shifted off a side the block lies
                    // beyond, or else sits on it, and then rolls. A rock further down carries the
                    // block instead.
                    if (r.y - overlapTolerance <= s.y) {
                        if (s.left > r.x) {
                            r.x -= r.right - s.left;
                        } else if (s.right < r.x) {
                            r.x += s.right - r.left;
                        } else {
                            putOn(r, s);
                        }
                        updateObjectBox(r);
                        r.state = objectState::rollingLeft;
                    } else {
                        putOn(s, r);
                        updateObjectBox(s);
                    }
                } else if (r.state == objectState::rollingLeft) {
                    if (s.state == objectState::falling) {
                        // Against a falling block, a rock whose top is more than 6 pixels above
                        // the block's bottom is pushed to the block's right. Otherwise the block
                        // lands on the rock.
                        if (r.top < s.bottom - overlapTolerance) {
                            r.x += s.right - r.left;
                            updateObjectBox(r);
                        } else {
                            putOn(s, r);
                            updateObjectBox(s);
                        }
                    } else if (s.top <= r.y && r.y <= s.bottom) {
                        r.x += s.right - r.left;
                        updateObjectBox(r);
                        if (s.state == objectState::resting || s.state == objectState::finished)
                            r.state = objectState::finished;
                    } else {
                        r.state = objectState::rollingLeft;
                    }
                } else {
                    if (s.state == objectState::falling) {
                        putOn(s, r);
                        updateObjectBox(s);
                    }
                    // A stopped rock lets a block on it rest.
                    if (r.state == objectState::finished) s.state = objectState::resting;
                }
            } else if (r.kind == objectKind::switchKind) {
                // Any placed block touching a switch presses it.
                if (overlap(s, r)) {
                    r.state = objectState::finished;
                    result = switchColumn(r);
                }
            }
        }
    }
    return result;
}

}  // namespace komorebi
