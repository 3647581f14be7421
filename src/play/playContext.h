// What the screens of one play-through share. Owns nothing it points to.
#pragma once

#include "app/input.h"
#include "game/stageGrid.h"
#include "resource/imageTable.h"

namespace komorebi {

class player;
class stageMap;
class background;

struct playContext {
    player* heroine = nullptr;
    stageMap* stage = nullptr;
    imageTable* images = nullptr;
    mouseButtonLatch* mouseLatch = nullptr;
    background* scenery = nullptr;
    int stageNumber = 0;
    int lives = 0;
    stageGrid grid;  // the current stage as its file describes it
};

}  // namespace komorebi
