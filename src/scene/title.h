// SPDX-License-Identifier: MIT
// The title menu: start and end; continue first once there is progress, and
// the bonus pack before end once the main game has been cleared.
#pragma once

#include "framework/fwSequence.h"
#include "platform/input/mouseLatch.h"
#include "platform/screen.h"
#include "play/screenMusic.h"
#include "play/soundCues.h"
#include "resource/dataNames.h"
#include "resource/edition.h"
#include "resource/imageTable.h"
#include "resource/ownedHandle.h"

namespace komorebi {

class title : public fwSequence {
public:
    // Without offerBonus the title is the two-item menu it always was.
    explicit title(const dataEdition& edition = {}, bool offerBonus = false);
    ~title() override;
    void update() override;

    ownedImage selectFrame;
    imageTable images;
    // With a continue item the three items stand closer, continue first.
    bool offersContinue = false;
    screenRect continueArea{250.0F, 265.0F, 400.0F, 315.0F};
    screenRect startArea{250.0F, 290.0F, 400.0F, 340.0F};
    screenRect endArea{250.0F, 370.0F, 400.0F, 420.0F};
    screenRect bonusArea{};  // empty unless offered
    bool offersBonus = false;
    bool hoverContinue = false;
    bool hoverStart = false;
    bool hoverBonus = false;
    bool hoverEnd = false;
    bool confirmed = false;
    int confirmDelay = 60;
    mouseButtonLatch mouseLatch;
    menuSounds sounds;
    screenMusic music{names::titleMusicPath};
    dataEdition edition;
    bool selectKeyHeld = true;  // until seen up: S opens the stage select when pressed on the title
};

}  // namespace komorebi
