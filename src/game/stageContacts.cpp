// SPDX-License-Identifier: MIT
// What happens when she touches a block or a gimmick: the contact reactions of a frame.
#include "game/stageInPlay.h"

#include <cstdlib>

#include "game/boxesOverlap.h"

namespace komorebi {

namespace {

constexpr int nearDistance = 32;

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

}  // namespace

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

}  // namespace komorebi
