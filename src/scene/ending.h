// SPDX-License-Identifier: MIT
// The ending: story text, the walk to the house, scrolling credits.
#pragma once

#include <memory>
#include <string>

#include "platform/input/mouseLatch.h"
#include "game/player.h"
#include "framework/fwSequence.h"
#include "resource/edition.h"
#include "resource/imageTable.h"
#include "resource/recordFile.h"

namespace komorebi {

class ending : public fwSequence {
public:
    explicit ending(const dataEdition& edition = {});
    ~ending() override;
    void update() override;

    std::unique_ptr<recordFile> reader;
    imageTable images;
    mouseButtonLatch mouseLatch;
    mouseReleases released;
    player heroine;
    bool walkArmed = false;
    bool scrolling = false;
    unsigned char wolfStage = 0;
    int phase = 0;
    int lineKind = 0;
    int creditsY = 500;
    int logoY = 745;
    int titleY = 865;
    int wordY = 1025;
    int doorCounter = 4;
    int wolfCounter = 5;
    int doorCountdown = 200;
    std::string line;

private:
    void storyStep();
    void walkStep();
    void creditsStep();
    void drawGround(bool withLowerRow);
    void drawPhase0();
    void drawPhase1();
    void drawPhase2();

    language edition_;
};

// The three credited names, as drawn (two leading spaces each).
extern const char* const creditNames[3];
// The same names in the English edition, given name first.
extern const char* const englishCreditNames[3];

}  // namespace komorebi
