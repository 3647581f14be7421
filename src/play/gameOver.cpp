// SPDX-License-Identifier: MIT
#include "play/gameOver.h"

#include <string>

#include "game/player.h"
#include "platform/platformAccess.h"
#include "resource/pictureList.h"

namespace komorebi {

namespace {

// Distance per step; its sign picks the way she walks, right for continue and left for quit.
constexpr float walkOffSpeed = 2.0F;
// Both exits lie 352 from x 320, where enter places her. Passing either one ends the walk.
constexpr float leftExit = -32.0F;
constexpr float rightExit = 672.0F;

// The rect's float edges are cut to ints and passed as left, top, right and bottom.
void drawFrameOver(const screenRect& area, int frame) {
    plat().drawStretched(static_cast<int>(area.left), static_cast<int>(area.top), static_cast<int>(area.right),
                         static_cast<int>(area.bottom), frame, 0);
}

}  // namespace

gameOver::gameOver(playContext* context) : context(context) {
    selectFrame = ownedImage(plat().loadImage(picturePath(selectFramePicture())));
}

gameOver::~gameOver() = default;

void gameOver::enter() {
    nextCode = codeGameOver;
    chosen = false;
    mouseX = 0.0F;
    mouseY = 0.0F;
    released = mouseReleases{};
    images = context->images;
    mouseLatch = context->mouseLatch;
    heroine = context->heroine;
    // Each box spans x 220 to 420 around the picture it frames: continue is drawn at y 250, and
    // the quit picture ("gameOver") at y 320.
    continueArea = screenRect{220.0F, 225.0F, 420.0F, 275.0F};
    quitArea = screenRect{220.0F, 295.0F, 420.0F, 345.0F};
    // She keeps the way she faced: only a choice turns her.
    heroine->x = 320.0F;
    heroine->y = 416.0F;
    heroine->setAnimation(heroAnim::crouch);
    heroine->falling = false;
    sounds.reset();
}

int gameOver::update() {
    music.start();
    if (!chosen) {
        choose();
    } else {
        walkOff();
    }
    // Music stops on the frame a next code is set; that frame is still drawn.
    if (nextCode != codeGameOver) music.stop();
    draw();
    return nextCode;
}

void gameOver::choose() {
    int x = 0;
    int y = 0;
    plat().getMousePosition(x, y);
    mouseX = static_cast<float>(x);
    mouseY = static_cast<float>(y);
    overContinue = continueArea.contains(mouseX, mouseY);
    overQuit = quitArea.contains(mouseX, mouseY);
    // Highlight index: 0 for continue, 1 for quit, otherwise none, checked again each frame until
    // a choice is made.
    sounds.highlight(overContinue ? 0 : overQuit ? 1 : menuSounds::noItem);
    released = pollMouseReleases(*mouseLatch);
    // A left release over neither box is ignored and the choice stays open.
    if (!released.left) return;
    if (overContinue) {
        heroine->faceLeft = false;
    } else if (overQuit) {
        heroine->faceLeft = true;
    } else {
        return;
    }
    chosen = true;
    sounds.choose();
    heroine->setAnimation(heroAnim::standup);
}

void gameOver::walkOff() {
    // Standing up plays to its end and then switches to stand. The walk only begins on the frame
    // after that.
    if (heroine->anim == heroAnim::standup) {
        if (heroine->animDone) heroine->setAnimation(heroAnim::stand);
        return;
    }
    heroine->walkSpeed = overContinue ? walkOffSpeed : -walkOffSpeed;
    heroine->moveStep();
    if (heroine->x < leftExit || heroine->x > rightExit) {
        // Continue refills lives to three and goes on through codeDead; quit goes to codeTitle.
        if (overContinue) {
            nextCode = codeDead;
            context->lives = 3;
        } else {
            nextCode = codeTitle;
        }
    }
}

void gameOver::draw() {
    // Zero counter passed for the still pictures, which do not animate.
    int stillCounter = 0;
    drawImage(*images, "gameOverBg", stillCounter, 320.0F, 240.0F, false);
    if (overContinue) drawFrameOver(continueArea, selectFrame.get());
    if (overQuit) drawFrameOver(quitArea, selectFrame.get());
    drawImage(*images, "gameOverLogo", stillCounter, 320.0F, 120.0F, false);
    drawImage(*images, "continue", stillCounter, 320.0F, 250.0F, false);
    drawImage(*images, "gameOver", stillCounter, 320.0F, 320.0F, false);
    // Her animation advances every frame, crouching included, before her current cell is drawn.
    heroine->advanceAnimation(heroine->anim);
    drawImageFrame(*images, heroAnimKey(heroine->anim), heroine->shownFrame, heroine->x, heroine->y, heroine->faceLeft);
}

}  // namespace komorebi
