// SPDX-License-Identifier: MIT
#include "play/practiceRun.h"

#include <cstdio>

#include "resource/ownReplays.h"
#include "resource/stageList.h"

namespace komorebi {

// A function-local static, so the stage select and the play share one choice, made on the first
// call.
practiceChoice& chosenPractice() {
    static practiceChoice chosen;
    return chosen;
}

practiceOutcome& lastPracticeOutcome() {
    static practiceOutcome outcome;
    return outcome;
}

// No frames are counted while she fails. A release of either button counts one block, and only
// while there is room for another, as the stage places at most one per frame.
void tallyFrame(practiceTally& tally, const stageInPlay& play, const frameInput& input) {
    if (play.her.failing) return;
    ++tally.frames;
    const bool released = input.releasedLeft || input.releasedRight;
    if (released && static_cast<int>(play.objects.placedObjects.size()) < maxPlacedObjects) ++tally.blocks;
}

namespace {

practiceOutcome::replay keepReplay(const std::string& pack, int stage, const practiceTally& tally,
                                   const std::string& script) {
    // Without records or their folder, nothing is written and nothing is reported.
    if (records() == nullptr || records()->folder().empty()) return practiceOutcome::replay::none;
    sim::replayHeader header;
    header.stage = stage;
    header.pack = stages::current().id;
    std::string problem;
    // The replay header carries the stage's digest; when it cannot be made, the clear is reported
    // and not kept.
    if (!sim::stageDigest(".", stage, header.digest, problem)) {
        std::fprintf(stderr, "komorebi: the clear is not kept as a replay: %s\n", problem.c_str());
        return practiceOutcome::replay::notWritten;
    }
    // keepOwnReplay decides kept, not better, or not written; not written falls through to the
    // shared message.
    switch (keepOwnReplay(records()->folder(), pack, header, {tally.blocks, tally.frames}, script, problem)) {
    case keepResult::kept: return practiceOutcome::replay::kept;
    case keepResult::notBetter: return practiceOutcome::replay::notBetter;
    case keepResult::notWritten: break;
    }
    std::fprintf(stderr, "komorebi: the clear is not kept as a replay: %s\n", problem.c_str());
    return practiceOutcome::replay::notWritten;
}

}  // namespace

void keepPracticeClear(const std::string& pack, int stage, int par, const practiceTally& tally,
                       const std::string& script) {
    practiceOutcome outcome;
    outcome.shown = true;
    outcome.pack = pack;
    outcome.stage = stage;
    outcome.clear = {tally.blocks, tally.frames, tally.hinted};
    // A record and a medal need the start sign, while a replay needs only a whole run, so a run
    // taken over from the start keeps a replay but no record.
    outcome.record = tally.fromStart;
    outcome.medal = tally.fromStart && earnsMedal(outcome.clear, par);
    if (tally.fromStart && records() != nullptr) outcome.improved = records()->addClear(pack, stage, outcome.clear, par);
    if (tally.wholeRun) outcome.ownReplay = keepReplay(pack, stage, tally, script);
    // Replaces any outcome the stage select has not shown yet.
    lastPracticeOutcome() = outcome;
}

}  // namespace komorebi
