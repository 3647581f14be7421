// SPDX-License-Identifier: MIT
// Practice: one stage of any pack, chosen on the stage select, played without
// lives. What the attempt used is tallied; a clear is kept as a record.
#pragma once

#include <string>

#include "game/stageInPlay.h"
#include "resource/stageRecords.h"

namespace komorebi {

struct playContext;

// The attempt so far: from the start sign, or since it was taken over.
struct practiceTally {
    int blocks = 0;
    int frames = 0;
    bool hinted = false;
    bool fromStart = true;  // false once restarted from the centre sign: no record then
};

// The stage the stage select chose; stages::current() is its pack.
struct practiceChoice {
    int stage = 0;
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
};
practiceOutcome& lastPracticeOutcome();

// Counts what a frame's input does, before the frame is stepped: a release
// with room for one more block places a block.
void tallyFrame(practiceTally& tally, const stageInPlay& play, const frameInput& input);

// Keeps a clear of stage in the records (when it was from the start sign) and
// as the outcome the stage select shows.
void keepPracticeClear(const std::string& pack, int stage, int par, const practiceTally& tally);

}  // namespace komorebi
