// SPDX-License-Identifier: MIT
// One play-through: opening, stages, pauses, failures, game over.
#pragma once

#include <memory>
#include <vector>

#include "platform/input/mouseLatch.h"
#include "game/stageInPlay.h"
#include "view/background.h"
#include "play/abstractSubDisp.h"
#include "framework/fwSequence.h"
#include "play/playContext.h"

namespace komorebi {

class gameMainSequence : public fwSequence {
public:
    explicit gameMainSequence(const dataEdition& edition = {});
    // Starts at the given stage with the gameplay already entered (simulator).
    // Without showStage the stage is played but never drawn (the rules alone).
    explicit gameMainSequence(int startStage, bool showStage = true, const dataEdition& edition = {});
    // Practice of one stage of the current pack: no lives, and back to the
    // stage select when it is cleared or left.
    struct practiceMode {};
    gameMainSequence(int stage, practiceMode, const dataEdition& edition = {});
    // A kept replay of one stage of the current pack watched: steps are its
    // input, frame by frame; back to the stage select when it ends.
    struct watchMode {};
    gameMainSequence(int stage, watchMode, std::vector<frameInput> steps, const dataEdition& edition = {});
    ~gameMainSequence() override;
    void update() override;
    bool fastForwardable() const override { return currentCode == codeGameMain; }

    int currentCode = codeOpening;
    bool enterPending = true;
    abstractSubDisp* current = nullptr;  // one of the six below
    const playContext& context() const { return *context_; }

private:
    // Everything both constructors share; leaves the opening current, not entered.
    void build(int stageNumber, const dataEdition& edition);
    // The sub-display a code switches to, or null for codes that switch to none.
    abstractSubDisp* subDisplayFor(int code) const;

    std::unique_ptr<playContext> context_;
    std::unique_ptr<imageTable> images_;
    std::unique_ptr<mouseButtonLatch> latch_;
    std::unique_ptr<abstractSubDisp> opening_, gameMain_, pause_, dead_, gameOver_, retry_;
    std::unique_ptr<stageInPlay> play_;
    std::unique_ptr<background> scenery_;
    stageGrid firstGrid_;
};

}  // namespace komorebi
