// SPDX-License-Identifier: MIT
// The title menu: start and end; continue first once there is progress, and
// the bonus pack before end once the main game has been cleared.
#pragma once

#include "framework/fwSequence.h"
#include "resource/edition.h"
#include "resource/imageTable.h"
#include "resource/ownedHandle.h"

namespace komorebi {

struct rectF {
    float left = 0.0F;
    float top = 0.0F;
    float right = 0.0F;
    float bottom = 0.0F;
    bool contains(float x, float y) const { return left <= x && x <= right && top <= y && y <= bottom; }
};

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
    rectF continueArea{250.0F, 265.0F, 400.0F, 315.0F};
    rectF startArea{250.0F, 290.0F, 400.0F, 340.0F};
    rectF endArea{250.0F, 370.0F, 400.0F, 420.0F};
    rectF bonusArea{};  // empty unless offered
    bool offersBonus = false;
    bool hoverContinue = false;
    bool hoverStart = false;
    bool hoverBonus = false;
    bool hoverEnd = false;
    bool confirmed = false;
    int confirmDelay = 60;
};

}  // namespace komorebi
