// SPDX-License-Identifier: MIT
// The gameplay sub-display: reads the player's input, steps the stage in
// play, plays the stage music and shows the frame.
#pragma once

#include <memory>

#include "game/stageInPlay.h"
#include "play/abstractSubDisp.h"
#include "play/gameEvents.h"
#include "play/playContext.h"
#include "play/planningPause.h"
#include "play/stageNotices.h"
#include "play/stageSounds.h"
#include "view/stageView.h"

namespace komorebi {

struct stageMusic {
    bool playing = false;
    int handle = 0;
};

class gameMain : public abstractSubDisp {
public:
    explicit gameMain(playContext* context);
    ~gameMain() override;

    void enter() override;
    int update() override;

    playContext* context;  // not owned
    int nextCode = 0;
    stageMusic music;
    gameEvent lastEvent = gameEvent::none;  // set by the frame that raised it

private:
    frameInput readInput();
    frameInput watchedInput();
    void watchEnded(gameEvent event);
    void drawWatching() const;
    void stageCleared();
    void failureCounted(const frameOutcome& outcome);
    void practiceCleared();
    void practiceFailed(const frameOutcome& outcome);
    bool hintHoldsFrame();
    void stopMusic();

    std::unique_ptr<stageView> view_;
    planningPause planning_;
    bool hintKeyHeld_ = true;  // until seen up
    int hintMessageFrames_ = 0;
    stageNotices notices_;
    stageSounds sounds_;
};

}  // namespace komorebi
