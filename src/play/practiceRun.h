// SPDX-License-Identifier: MIT
// Practice: one stage of any pack, chosen on the stage select, played without
// lives. What the attempt used is tallied; a clear is kept as a record.
#pragma once

#include <string>
#include <vector>

#include "game/stageInPlay.h"
#include "resource/stageRecords.h"

namespace komorebi {

struct playContext;

// The attempt so far: from the start sign, or since it was taken over.
struct practiceTally {
    int blocks = 0;
    int frames = 0;
    bool hinted = false;
    bool fromStart = true;  // false once restarted from the centre sign or taken over: no record then
    bool wholeRun = true;   // from the start sign, taken over or not: a clear is a whole replay
};

// The stage the stage select chose; stages::current() is its pack.
struct practiceChoice {
    int stage = 0;
    std::string packFolder;          // the pack it belongs to, as stages::pack::folder() names it
    std::vector<frameInput> watched;  // not empty: the kept replay of the stage is watched, not played
};
practiceChoice& chosenPractice();

// What the last practice attempt came to, for the stage select to show.
struct practiceOutcome {
    bool shown = false;  // there is one the stage select has not shown yet
    std::string pack;
    int stage = 0;
    stageClear clear;
    bool record = false;   // a record (it was from the start sign)
    bool improved = false; // it bettered the kept record
    bool medal = false;
    // The clear as the player's own replay: none from the centre sign.
    enum class replay { none, kept, notBetter, notWritten };
    replay ownReplay = replay::none;
};
practiceOutcome& lastPracticeOutcome();

// Counts what a frame's input does, before the frame is stepped: a release
// with room for one more block places a block.
void tallyFrame(practiceTally& tally, const stageInPlay& play, const frameInput& input);

// Keeps a clear of stage in the records (when it was from the start sign), as
// the player's own replay when it is a whole run that betters the one kept
// (script: its input from the stage's first frame), and as the outcome the
// stage select shows.
void keepPracticeClear(const std::string& pack, int stage, int par, const practiceTally& tally,
                       const std::string& script);

}  // namespace komorebi
