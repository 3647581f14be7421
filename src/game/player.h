// SPDX-License-Identifier: MIT
// The heroine.
#pragma once

#include <cstdint>

#include "resource/stageFiles.h"

namespace komorebi {

// Her poses, each a picture of the play-through.
enum class heroAnim : std::uint8_t {
    stand,
    walk,
    fall,  // tripped over a stone
    bump,
    down,  // falling
    land,
    crush,
    crouch,
    standup,
    trapReaction,
    collision,  // run over by a rock
};

inline constexpr int heroAnimCount = 11;

// Picture key of a pose, as the picture list names it (and the state file writes it).
const char* heroAnimKey(heroAnim anim);
// Animation length of a pose's picture; 0 for a still one.
int heroAnimLength(heroAnim anim);

struct boxExtents {
    float extentUp = 0.0F;
    float extentDown = 0.0F;
    float extentLeft = 0.0F;
    float extentRight = 0.0F;
};

// Her box around (x, y) in a pose.
boxExtents extentsOf(heroAnim anim);

class player {
public:
    player();

    void placeOnSign(int checkpointX, const stageGrid& grid);
    void moveStep();
    void setAnimation(heroAnim newAnim);
    void updateBox();
    // Tests her against the terrain: walls ahead and ground below.
    void checkTerrain(const stageGrid& grid);
    // One frame of the pose shown as `shown` (usually her own): sets animDone,
    // and starts the strip again once it has run to its end.
    void advanceAnimation(heroAnim shown);

    bool operator==(const player& other) const;

    bool faceLeft = false;
    bool animDone = false;
    bool falling = false;
    bool failing = false;
    bool onTriangle = false;
    bool onGimmick = false;
    heroAnim anim = heroAnim::walk;
    int animCounter = 0;
    int shownFrame = 0;  // the frame of the strip shown last; for the view
    float x = 0.0F;
    float y = 0.0F;
    float top = 0.0F;
    float bottom = 0.0F;
    float left = 0.0F;
    float right = 0.0F;
    float walkSpeed = 0.5F;
    boxExtents extents;
};

}  // namespace komorebi
