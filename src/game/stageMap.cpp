/*
 * Keeps a copy of the stage grid and two object lists. The first list holds gimmicks built from
 * the grid's centre-sign and meteo-to-trap cells. The second holds squares and triangles the
 * player places, capped at maxPlacedObjects. moveObjects advances both lists, settleObjects lands
 * falling or rolling objects on floor cells, and resolveContacts pushes overlapping objects apart
 * and reports a pressed switch. drawObjects and drawCounter show the result. The gimmick list
 * stays ordered by column, so the gimmick passes stop at the first gimmick whose left edge lies
 * beyond viewRight; the placed objects are handled in full each call.
 */
#include "game/stageMap.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

namespace komorebi {

namespace {

// Pixels added to y per moveObjects call for every falling object, placed or gimmick.
constexpr float fallSpeed = 6.0F;
// Kept in a rock's speed field and taken off its x each call while it rolls left.
constexpr float rockSpeed = 1.0F;
constexpr float meteorStartY = -8.0F;  // waits just above the screen
// A waiting meteor starts to fall once its left edge is less than this many pixels right of her x,
// which includes any time she is already past it.
constexpr float meteorStartDistance = 16.0F;
// Pairs whose centres are this far apart or more, on the axis tested, are skipped before the box
// test.
constexpr int contactRange = 32;
// Slack in pixels when judging whether one object is above another in the contact rules.
constexpr float overlapTolerance = 6.0F;
// Multiplying x by this gives the cell column: x = 208 gives 6.5, truncated to 6.
constexpr float columnScale = 0.03125F;  // 1 / 32

// Only these two codes stop an object from above; a rolling rock also treats fakeGround2 as a wall
// in settleObjects.
bool isFloor(int code) { return code == cell::ground1 || code == cell::speedUp; }

// The float difference is truncated before abs, so 31.9 becomes 31 and still counts as within
// contactRange.
int dx(const stageObject& a, const stageObject& b) { return std::abs(static_cast<int>(a.x - b.x)); }
int dy(const stageObject& a, const stageObject& b) { return std::abs(static_cast<int>(a.y - b.y)); }

// Edges are inclusive, so boxes that only touch count as overlapping, and the test gives the same
// answer with a and b swapped.
bool overlap(const stageObject& a, const stageObject& b) {
    return b.right >= a.left && b.bottom >= a.top && b.left <= a.right && b.top <= a.bottom;
}

// a's bottom edge onto b's top edge.
void putOn(stageObject& a, const stageObject& b) { a.y -= a.bottom - b.top; }

// Bottom edge onto the top of the given row. The box is refreshed by the caller.
void landOnRow(stageObject& object, int row) { object.y -= object.bottom - static_cast<float>(cellSize * row); }

// Same truncation as cellOf for non-negative x; the result is what resolveContacts hands back as
// the pressed switch.
int switchColumn(const stageObject& object) { return static_cast<int>(object.x * columnScale); }

}  // namespace

// column and row are always written, even when false is returned; code is written only on success.
// Bounds come from row 0's width.
bool stageMap::cellAt(float px, float py, int& column, int& row, int& code) const {
    column = cellOf(px);
    row = cellOf(py);
    if (grid.empty()) return false;
    const int columns = static_cast<int>(grid[0].size());
    const int rows = static_cast<int>(grid.size());
    if (column < 0 || column >= columns || row < 0 || row >= rows) return false;
    const auto& cells = grid[static_cast<std::size_t>(row)];
    // A row shorter than row 0 reads as empty beyond its end.
    code = column < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(column)] : cell::empty;
    return true;
}

// Both lists are emptied first, so rebuilding discards every placed object and every earlier
// gimmick state.
void stageMap::build(const stageGrid& newGrid, int checkpointX) {
    gimmicks.clear();
    placedObjects.clear();
    grid = newGrid;
    if (grid.empty()) return;
    const int columns = static_cast<int>(grid[0].size());
    const int rows = static_cast<int>(grid.size());
    // A one-column grid yields no gimmicks, since the scan below stops one column short.
    if (columns == 1) return;
    // Column by column, so that the list is sorted from left to right: the
    // per-frame steps stop at the first gimmick right of the view.
    for (int c = 0; c <= columns - 2; ++c) {
        // The last row and last column are never scanned, so gimmick cells there produce no
        // object.
        for (int r = 0; r <= rows - 2; ++r) {
            const auto& cells = grid[static_cast<std::size_t>(r)];
            if (c >= static_cast<int>(cells.size())) continue;
            const int code = cells[static_cast<std::size_t>(c)];
            // Kept codes are signCenter and meteo through trap, 9 to 13; all others are terrain.
            if (code != cell::signCenter && (code < cell::meteo || code > cell::trap)) continue;
            stageObject object;
            object.kind = code;
            // Centre of the cell: column 3 gives x = 112, row 2 gives y = 80.
            object.x = static_cast<float>(cellSize * c + 16);
            object.y = static_cast<float>(cellSize * r + 16);
            object.top = object.y - 16.0F;
            object.bottom = object.y + 16.0F;
            object.left = object.x - 16.0F;
            object.right = object.x + 16.0F;
            switch (code) {
                case cell::signCenter:
                    object.key = "signCenter";
                    // After a restart from a checkpoint, every centre sign starts finished.
                    if (checkpointX != 0) object.state = objectState::finished;
                    break;
                case cell::meteo:
                    object.key = "meteo";
                    // The row is replaced by a fixed height, so every meteor waits at the same y
                    // whatever row it was placed in; x keeps its column.
                    object.y = meteorStartY;
                    object.top = object.y - 16.0F;
                    object.bottom = object.y + 16.0F;
                    break;
                case cell::rock:
                    object.key = "rock";
                    // Rocks begin falling at once; settleObjects turns that into rolling when they
                    // meet a floor.
                    object.state = objectState::falling;
                    object.speed = rockSpeed;
                    break;
                case cell::stone:
                    object.key = "stone";
                    // A 4 by 5 pixel box at the bottom left of the cell, not the full 32 by 32
                    // square.
                    object.top = object.y + 11.0F;
                    object.bottom = object.y + 16.0F;
                    object.left = object.x - 16.0F;
                    object.right = object.x - 12.0F;
                    break;
                case cell::switchCell:
                    // Narrower on the left than the box rule until its first update.
                    object.key = "switch";
                    object.top = object.y + 4.0F;
                    object.bottom = object.y + 16.0F;
                    object.left = object.x;
                    object.right = object.x + 9.0F;
                    break;
                default:  // trap
                    object.key = "trap";
                    // A 2 by 1 pixel box at the bottom centre of the cell.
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

// Returns true as soon as a trap's triggered strip ends; the remaining gimmicks, the placed
// objects and the counter are then not drawn in that call.
bool stageMap::drawObjects(int viewLeft, int viewRight) {
    const float shift = static_cast<float>(viewLeft);
    for (stageObject& object : gimmicks) {
        if (object.left >= static_cast<float>(viewRight)) break;
        // A stopped rock is held on its first frame by resetting its counter before each draw.
        const bool stoppedRock = object.kind == kind::rock && object.state == objectState::finished;
        if (stoppedRock) object.frameCounter = 0;
        // A pressed switch is gone from the picture.
        if (object.kind == kind::switchKind && object.state == objectState::finished) continue;
        const bool ended = drawImage(*images, object.key, object.frameCounter, object.x - shift, object.y, false);
        if (ended && object.key == "trapAnim") return true;
        // A rolling rock's strip restarts from frame 0 each time it ends, so it loops.
        if (ended && object.kind == kind::rock) object.frameCounter = 0;
    }
    for (stageObject& object : placedObjects)
        drawImage(*images, object.key, object.frameCounter, object.x - shift, object.y, false);
    drawCounter();
    return false;
}

// Drawn at fixed screen positions, not shifted by the view; each call starts from a fresh local
// frame counter.
void stageMap::drawCounter() {
    int stillCounter = 0;
    drawImage(*images, "objectIcon", stillCounter, 42.0F, 36.0F, false);
    // Clamped at 0; the static_assert below guarantees a key for every count from 0 to
    // maxPlacedObjects, and placeObject keeps the list from growing past that.
    const int remaining = std::max(0, maxPlacedObjects - static_cast<int>(placedObjects.size()));
    // "num" + the count, spelt out once instead of built every frame.
    static constexpr const char* digitKeys[] = {"num0", "num1", "num2", "num3", "num4",
                                                "num5", "num6", "num7", "num8"};
    static_assert(std::size(digitKeys) == maxPlacedObjects + 1);
    drawImage(*images, digitKeys[remaining], stillCounter, 84.0F, 36.0F, false);
}

// Does nothing when the list is full or the kind is neither square nor triangle. y is where it
// appears and targetY is where its fall stops.
void stageMap::placeObject(int kind, float x, float y, float targetY) {
    if (static_cast<int>(placedObjects.size()) >= maxPlacedObjects) return;
    if (kind != kind::square && kind != kind::triangle) return;
    stageObject object;
    object.kind = kind;
    object.key = kind == kind::square ? "square" : "triangle";
    object.state = objectState::falling;
    object.speed = 0.0F;
    object.frameCounter = 0;
    object.x = x;
    object.y = y;
    object.targetY = targetY;
    updateObjectBox(object);
    placedObjects.push_back(object);
}

// An out-of-range index is ignored; a trap also switches to its triggered strip, which drawObjects
// watches for.
void stageMap::triggerGimmick(int index) {
    if (index < 0 || index >= static_cast<int>(gimmicks.size())) return;
    stageObject& object = gimmicks[static_cast<std::size_t>(index)];
    object.state = objectState::finished;
    if (object.key == "trap") object.key = "trapAnim";
}

// Any object whose right edge is left of viewLeft is erased for good, and the loop carries on from
// the next element without skipping it.
void stageMap::moveObjects(int viewLeft, int viewRight, float heroineX) {
    const float leftEdge = static_cast<float>(viewLeft);
    const float rightEdge = static_cast<float>(viewRight);
    for (auto it = placedObjects.begin(); it != placedObjects.end();) {
        if (it->right < leftEdge) {
            it = placedObjects.erase(it);  // the next one is still moved this frame
            continue;
        }
        if (it->state == objectState::falling) {
            it->y += fallSpeed;
            // Clamped to the target: starting at -16 with target 112, the 22nd call reaches 116
            // and is set back to 112, then rests.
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
        // Gimmicks beyond the right edge of the view are neither moved nor checked for being off
        // the left edge.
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
            // Any other state: a meteor waits for her to come near, and a rock, including one that
            // settleObjects left resting, is set falling again.
            default:
                if (it->kind == kind::meteo && it->left - heroineX < meteorStartDistance)
                    it->state = objectState::falling;
                if (it->kind == kind::rock) it->state = objectState::falling;
                break;
        }
        updateObjectBox(*it);
        ++it;
    }
}

void stageMap::settleObjects(int viewRight) {
    int column = 0;
    int row = 0;
    int code = 0;
    for (stageObject& object : placedObjects) {
        if (object.state != objectState::falling) continue;
        // A falling placed object lands when its bottom centre is in a floor cell. A bottom of 134
        // is in row 4, whose top is 128, so y rises by 6.
        if (cellAt(object.x, object.bottom, column, row, code) && isFloor(code)) {
            landOnRow(object, row);
            object.state = objectState::resting;
            updateObjectBox(object);
        }
    }
    const float rightEdge = static_cast<float>(viewRight);
    for (stageObject& object : gimmicks) {
        if (rightEdge < object.left) break;
        const bool rock = object.kind == kind::rock;
        // The bottom-right corner is tested first; a gimmick with that corner outside the grid is
        // skipped in this pass, box update included.
        if (!cellAt(object.right, object.bottom, column, row, code)) continue;
        if (isFloor(code)) {
            landOnRow(object, row);
            if (rock) object.state = objectState::rollingLeft;
        } else if (rock) {
            object.state = objectState::falling;
        }
        if (object.state == objectState::falling) {
            if (!cellAt(object.x, object.bottom, column, row, code)) continue;
            if (isFloor(code)) {
                landOnRow(object, row);
                // A falling gimmick other than a rock, such as a meteor, is finished once it
                // lands.
                object.state = rock ? objectState::rollingLeft : objectState::finished;
            }
        } else if (object.state == objectState::rollingLeft) {
            // The left edge at centre height is tested as a wall. A left edge of 95 in column 2
            // moves x by 96 - 95 = 1, putting the edge on the column's right side.
            if (!cellAt(object.left, object.y, column, row, code)) continue;
            if (isFloor(code) || code == cell::fakeGround2) {
                object.x += static_cast<float>(cellSize * (column + 1)) - object.left;
                // A floor wall stops the rock for good; fakeGround2 leaves it resting, which
                // moveObjects turns back into falling.
                object.state = isFloor(code) ? objectState::finished : objectState::resting;
            }
            if (!cellAt(object.right, object.bottom, column, row, code)) continue;
            // An empty cell under the bottom-right corner starts the fall again, even right after
            // the wall check.
            if (code == cell::empty) object.state = objectState::falling;
        }
        updateObjectBox(object);
    }
}

// Three passes: placed objects against each other, gimmicks against each other, then gimmicks
// against placed objects. The result is the column of the last switch pressed during the call, or
// -1 if none.
int stageMap::resolveContacts(int viewRight) {
    int result = -1;
    const float rightEdge = static_cast<float>(viewRight);

    // Placed objects: only a later object is moved onto an earlier one.
    for (std::size_t i = 0; i < placedObjects.size(); ++i) {
        stageObject& p = placedObjects[i];
        for (std::size_t j = i + 1; j < placedObjects.size(); ++j) {
            stageObject& q = placedObjects[j];
            const bool bothTriangles = p.kind == kind::triangle && q.kind == kind::triangle;
            // A resting later object is never moved; two overlapping triangles only turn the
            // earlier one into a covered triangle.
            if (q.state == objectState::resting) {
                if (bothTriangles && dx(p, q) < contactRange && overlap(p, q)) p.kind = kind::coveredTriangle;
            } else if (dy(p, q) <= contactRange && dx(p, q) < contactRange && overlap(p, q)) {
                putOn(q, p);
                updateObjectBox(q);
                if (p.state == objectState::resting) {
                    if (bothTriangles) {
                        p.kind = kind::coveredTriangle;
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
            if (rightEdge < g.left) continue;
            if (g.kind == kind::rock || g.kind == kind::switchKind) {
                for (std::size_t j = i + 1; j < gimmicks.size(); ++j) {
                    stageObject& r = gimmicks[j];
                    if (rightEdge < r.left) break;
                    // Either axis within range is enough to go on to the box test.
                    if (dx(g, r) < contactRange || dy(g, r) < contactRange) {
                        if (overlap(g, r)) {
                            if (r.kind == kind::rock && g.kind == kind::switchKind) {
                                result = switchColumn(g);
                                g.state = objectState::finished;
                            } else if (r.kind == kind::rock && g.kind == kind::rock) {
                                // Rocks at the same height are pushed apart so their edges touch,
                                // and both stop.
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
                            } else if (r.kind == kind::switchKind && g.kind == kind::rock) {
                                result = switchColumn(r);
                                r.state = objectState::finished;
                            }
                        }
                    }
                    // Runs for every pair tried, whether or not anything changed.
                    updateObjectBox(r);
                }
            }
            updateObjectBox(g);
        }
    }

    // Gimmicks against placed objects.
    for (stageObject& r : gimmicks) {
        if (rightEdge < r.left) return result;
        for (stageObject& s : placedObjects) {
            if (dx(r, s) >= contactRange) continue;
            if (r.kind == kind::meteo) {
                if (!overlap(r, s)) continue;
                // For a falling meteor, a placed object whose centre is at least 6 pixels above
                // the meteor's centre already counts as below it, so the meteor lands on it.
                const float level = r.state == objectState::falling ? r.y - overlapTolerance : r.y;
                if (s.y >= level) {
                    if (r.state != objectState::resting) putOn(r, s);
                    if (s.state == objectState::resting) r.state = objectState::finished;
                    updateObjectBox(r);
                } else {
                    // Otherwise the placed object is above and is set on the meteor, but only once
                    // the meteor has finished.
                    if (r.state == objectState::finished) putOn(s, r);
                    if (s.state == objectState::resting) r.state = objectState::finished;
                    updateObjectBox(s);
                }
            } else if (r.kind == kind::rock) {
                if (!overlap(r, s)) continue;
                if (r.state == objectState::falling) {
                    // A falling rock meeting an object is pushed sideways when the object's near
                    // edge is past the rock's centre, set on top of it otherwise, and then rolls.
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
                        // Against a falling object, the rock is pushed to the object's right when
                        // the object's bottom is more than 6 pixels below the rock's top;
                        // otherwise the object lands on the rock.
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
                    // For a rock in any other state, a falling object lands on it, and a finished
                    // rock makes the object rest.
                    if (s.state == objectState::falling) {
                        putOn(s, r);
                        updateObjectBox(s);
                    }
                    if (r.state == objectState::finished) s.state = objectState::resting;
                }
            } else if (r.kind == kind::switchKind) {
                // Any overlap with a placed object presses the switch, every time the pass runs.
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
