// The gameplay: one stage being played.
#pragma once

#include "app/input.h"
#include "game/gameEvents.h"
#include "game/gimmickTable.h"
#include "game/stageGrid.h"
#include "play/abstractSubDisp.h"
#include "play/playContext.h"

namespace komorebi {


// Whether the stage track is running, and the sound handle enter loaded for it.
struct stageMusic {
    bool playing = false;
    int handle = 0;
};

// One stage in play, driven by its owner through enter and then update once per frame.
class gameMain : public abstractSubDisp {
public:
    explicit gameMain(playContext* context);
    ~gameMain() override;

    void enter() override;
    int update() override;

    void applyGimmick(int column);
    void reactToObjects();
    void handleMouse();
    void failingFrame();
    void updateView();
    void checkStageEnd();
    void drawStage();

    playContext* context;  // not owned
    // What update returns, such as codeGameMain to go on playing, or pause, failure, game over or
    // ending.
    int nextCode = 0;
    // Copied from the context on entry; falling below 0 ends the game.
    int lives = 3;
    // World x where the last passed sign was met, 0 for none. It survives re-entry after a failure
    // and is reset when the stage is cleared.
    int checkpointX = 0;
    // Visible world span in pixels, set by updateView.
    int viewLeft = 0;
    int viewRight = 0;
    // Terrain columns drawn, one beyond the screen's 20.
    int firstColumn = 0;
    int lastColumn = 0;
    // Working copy that switches rewrite, kept equal to the heroine's and the stage's.
    stageGrid grid;
    gimmickTable gimmicks;
    player* heroine = nullptr;
    stageMap* stage = nullptr;
    imageTable* images = nullptr;
    mouseButtonLatch* mouseLatch = nullptr;
    background* scenery = nullptr;
    mouseReleases released;
    // World centre of the cell under the cursor, where the ghost block is drawn.
    float previewX = 0.0F;
    float previewY = 0.0F;
    stageMusic music;
    gameEvent lastEvent = gameEvent::none;  // set by the frame that raised it

    int stageWidth() const;
};

}  // namespace komorebi
