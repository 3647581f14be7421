// SPDX-License-Identifier: MIT
#include "play/practiceRun.h"

namespace komorebi {

practiceChoice& chosenPractice() {
    static practiceChoice chosen;
    return chosen;
}

practiceOutcome& lastPracticeOutcome() {
    static practiceOutcome outcome;
    return outcome;
}

void tallyFrame(practiceTally& tally, const stageInPlay& play, const frameInput& input) {
    if (play.her.failing) return;
    ++tally.frames;
    const bool released = input.releasedLeft || input.releasedRight;
    if (released && static_cast<int>(play.objects.placedObjects.size()) < maxPlacedObjects) ++tally.blocks;
}

void keepPracticeClear(const std::string& pack, int stage, int par, const practiceTally& tally) {
    practiceOutcome outcome;
    outcome.shown = true;
    outcome.pack = pack;
    outcome.stage = stage;
    outcome.clear = {tally.blocks, tally.frames, tally.hinted};
    outcome.record = tally.fromStart;
    outcome.medal = tally.fromStart && earnsMedal(outcome.clear, par);
    if (tally.fromStart && records() != nullptr) outcome.improved = records()->addClear(pack, stage, outcome.clear, par);
    lastPracticeOutcome() = outcome;
}

}  // namespace komorebi
