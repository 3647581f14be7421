// The heroine.
#pragma once

#include <map>
#include <string>

#include "game/stageGrid.h"

namespace komorebi {

struct boxExtents {
    float extentUp = 0.0F;
    float extentDown = 0.0F;
    float extentLeft = 0.0F;
    float extentRight = 0.0F;
};

class player {
public:
    player();

    void placeOnSign(int checkpointX, const stageGrid& stageGrid);
    void moveStep();
    void setAnimation(const std::string& key);
    void loadExtents();
    void updateBox();
    // Tests her against her own grid: walls ahead and ground below.
    void checkTerrain();

    bool faceLeft = false;
    bool animDone = false;
    bool falling = false;
    bool failing = false;
    bool onTriangle = false;
    bool onGimmick = false;
    int animCounter = 0;
    std::string animKey;
    float x = 0.0F;
    float y = 0.0F;
    float top = 0.0F;
    float bottom = 0.0F;
    float left = 0.0F;
    float right = 0.0F;
    float walkSpeed = 0.5F;
    stageGrid grid;
    std::map<std::string, boxExtents> extentsTable;
    boxExtents extents;
};

}  // namespace komorebi
