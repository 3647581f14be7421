// SPDX-License-Identifier: MIT
// What the screens of one play-through share. Owns nothing it points to.
#pragma once

#include "platform/input/mouseLatch.h"
#include "play/failureCause.h"
#include "resource/stageFiles.h"
#include "resource/edition.h"
#include "resource/imageTable.h"
#include "play/practiceRun.h"
#include "play/practiceHint.h"
#include "play/practiceTimeline.h"
#include "play/practiceReplay.h"

namespace komorebi {

class player;
class stageInPlay;
class background;

// How the last attempt at a stage ended, for the screen that follows it.
struct attemptResult {
    bool cleared = false;
    failureCause cause = failureCause::fall;  // when not cleared
    int blocksUsed = 0;                       // when cleared
    int stageNumber = 0;                      // the stage played
};

struct playContext {
    stageInPlay* play = nullptr;  // the stage being played
    player* heroine = nullptr;    // hers, shown on every screen of the play-through
    imageTable* images = nullptr;
    mouseButtonLatch* mouseLatch = nullptr;
    background* scenery = nullptr;
    int stageNumber = 0;
    int lives = 0;
    stageGrid grid;         // the current stage as its file describes it
    bool showStage = true;  // false: the stage plays without being drawn
    dataEdition edition;    // whose pictures and story are shown
    // Practice: no lives; a failure starts the attempt again, a clear goes
    // back to the stage select.
    bool practice = false;
    practiceTally tally;
    practiceTimeline timeline;
    bool takenOver = false;  // play goes on from a moment of the timeline, not entered again
    practiceHint hint;
    practiceReplay replay;  // the attempt's inputs since the start sign
    // Watching a kept replay: its inputs play the stage, any key or click
    // ends it, and nothing is kept.
    bool watching = false;
    std::vector<frameInput> watchSteps;
    std::size_t watchStep = 0;
    attemptResult lastAttempt;
};

}  // namespace komorebi
