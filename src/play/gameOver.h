// SPDX-License-Identifier: MIT
// The game-over screen: continue with three lives, or back to the title.
#pragma once

#include "platform/input/mouseLatch.h"
#include "platform/screen.h"
#include "play/abstractSubDisp.h"
#include "play/playContext.h"
#include "play/screenMusic.h"
#include "play/soundCues.h"
#include "resource/dataNames.h"
#include "resource/imageTable.h"
#include "resource/ownedHandle.h"

namespace komorebi {

class player;

class gameOver : public abstractSubDisp {
public:
    explicit gameOver(playContext* context);
    ~gameOver() override;

    void enter() override;
    int update() override;

    bool chosen = false;
    // Frozen once chosen, so they also record the choice.
    bool overContinue = false;
    bool overQuit = false;
    menuSounds sounds;
    screenMusic music{names::gameOverMusicPath};
    int nextCode = codeGameOver;
    ownedImage selectFrame;
    playContext* context;                    // not owned
    imageTable* images = nullptr;            // not owned
    mouseButtonLatch* mouseLatch = nullptr;  // not owned
    float mouseX = 0.0F;
    float mouseY = 0.0F;
    mouseReleases released;
    screenRect continueArea;
    screenRect quitArea;
    player* heroine = nullptr;  // not owned

private:
    void choose();
    void walkOff();
    void draw();
};

}  // namespace komorebi
