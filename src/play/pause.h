// SPDX-License-Identifier: MIT
// The pause screen: resume, back to the title, quit.
#pragma once

#include <array>

#include "platform/input/mouseLatch.h"
#include "platform/screen.h"
#include "play/abstractSubDisp.h"
#include "play/playContext.h"
#include "play/soundCues.h"
#include "resource/imageTable.h"
#include "resource/ownedHandle.h"

namespace komorebi {

class pause : public abstractSubDisp {
public:
    static constexpr int noButton = 99;

    explicit pause(playContext* context);
    ~pause() override;

    void enter() override;
    int update() override;

    int nextCode = 0;
    ownedImage selectFrame;
    int hovered = noButton;
    menuSounds sounds;
    float mouseX = 0.0F;
    float mouseY = 0.0F;
    mouseReleases released;
    // Resume, back to the title, quit. Quit's area is as wide as the title button's.
    std::array<screenRect, 3> buttons{{
        {245.0F, 225.0F, 395.0F, 275.0F},
        {170.0F, 295.0F, 470.0F, 345.0F},
        {170.0F, 365.0F, 470.0F, 415.0F},
    }};
    playContext* context;                    // not owned
    mouseButtonLatch* mouseLatch = nullptr;  // not owned
    imageTable* images = nullptr;            // not owned
};

}  // namespace komorebi
