// SPDX-License-Identifier: MIT
#include "play/pause.h"

#include <string>

#include "platform/platformAccess.h"
#include "resource/pictureList.h"

namespace komorebi {

namespace {

// What a left click on each button returns, in button order.
constexpr int buttonCodes[] = {codeGameMain, codeTitle, codeQuit};

}  // namespace

pause::pause(playContext* context) : context(context) {
    // The selection frame is loaded once here and kept for the screen's life in an ownedImage.
    selectFrame = ownedImage(plat().loadImage(picturePath(selectFramePicture())));
}

pause::~pause() = default;

void pause::enter() {
    // Reset on each entry so the screen keeps returning codePause until a button is clicked.
    nextCode = codePause;
    // The latch and image table are taken from the context here; update dereferences both, so
    // enter must run before the first update.
    mouseLatch = context->mouseLatch;
    images = context->images;
    sounds.reset();
}

int pause::update() {
    int x = 0;
    int y = 0;
    plat().getMousePosition(x, y);
    mouseX = static_cast<float>(x);
    mouseY = static_cast<float>(y);
    released = pollMouseReleases(*mouseLatch);

    hovered = noButton;
    // The loop stops at the first button under the pointer.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].contains(mouseX, mouseY)) {
            hovered = static_cast<int>(i);
            break;
        }
    }
    // With no button under the pointer, menuSounds::noItem is passed in place of an index.
    sounds.highlight(hovered == noButton ? menuSounds::noItem : hovered);
    if (released.left && hovered != noButton) {
        // buttonCodes is in the same order as buttons, so the hovered index picks the code
        // directly.
        nextCode = buttonCodes[hovered];
        sounds.choose();
    }

    int stillCounter = 0;
    drawImage(*images, "pauseBg", stillCounter, 320.0F, 240.0F, false);
    drawImage(*images, "pauseLogo", stillCounter, 320.0F, 100.0F, false);
    // The frame is drawn before the button pictures so they sit on top of it.
    if (hovered != noButton) {
        const screenRect& area = buttons[static_cast<std::size_t>(hovered)];
        plat().drawStretched(static_cast<int>(area.left), static_cast<int>(area.top), static_cast<int>(area.right),
                             static_cast<int>(area.bottom), selectFrame.get(), 0);
    }
    drawImage(*images, "game_start", stillCounter, 320.0F, 250.0F, false);
    drawImage(*images, "pauseBack", stillCounter, 320.0F, 320.0F, false);
    drawImage(*images, "game_end", stillCounter, 320.0F, 390.0F, false);
    return nextCode;
}

}  // namespace komorebi
