// SPDX-License-Identifier: MIT
#include "play/pause.h"

#include <string>

#include "platform/platformAccess.h"
#include "platform/text/textCodec.h"
#include "resource/pictureList.h"

namespace komorebi {

namespace {

// What a left click on each button returns, in button order.
constexpr int buttonCodes[] = {codeGameMain, codeTitle, codeQuit};

}  // namespace

pause::pause(playContext* context) : context(context) {
    selectFrame = ownedImage(plat().loadImage(picturePath(selectFramePicture())));
}

pause::~pause() = default;

void pause::enter() {
    nextCode = codePause;
    mouseLatch = context->mouseLatch;
    images = context->images;
    sounds.reset();
    focus.open(static_cast<int>(buttons.size()) + 1);
    spaceHeld = true;
    spaceArmed = false;
    options.reset();
    plat().setPadMode(padMode::menu);
}

// Space let go after a press seen here resumes, as Esc does: the space that
// paused, still held, does not.
bool pause::spaceResumes() {
    const bool down = plat().keyDown(keySpace) != 0;
    if (down && !spaceHeld) spaceArmed = true;
    const bool resume = !down && spaceArmed;
    if (!down) spaceArmed = false;
    spaceHeld = down;
    return resume;
}

int pause::update() {
    int x = 0;
    int y = 0;
    plat().getMousePosition(x, y);
    mouseX = static_cast<float>(x);
    mouseY = static_cast<float>(y);
    released = pollMouseReleases(*mouseLatch);
    if (options) {
        int stillCounter = 0;
        drawImage(*images, "pauseBg", stillCounter, 320.0F, 240.0F, false);
        if (!options->update()) {
            options.reset();
            focus.open(optionsItem + 1);
        }
        return nextCode;
    }

    hovered = noButton;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].contains(mouseX, mouseY)) {
            hovered = static_cast<int>(i);
            break;
        }
    }
    if (hovered == noButton && optionsArea.contains(mouseX, mouseY)) hovered = optionsItem;
    focus.update(hovered == noButton ? -1 : hovered, x, y);
    if (released.left && hovered != noButton) focus.setFocus(hovered);
    const int focused = focus.focused();
    sounds.highlight(focused < 0 ? menuSounds::noItem : focused);
    const bool resume = spaceResumes();
    if ((released.left && hovered == optionsItem) || (focus.chosen() && focused == optionsItem)) {
        options = std::make_unique<optionsScreen>(context->edition.which(), true);
        sounds.choose();
    } else if (released.left && hovered != noButton) {
        nextCode = buttonCodes[hovered];
        sounds.choose();
    } else if (focus.chosen()) {
        nextCode = buttonCodes[focused];
        sounds.choose();
    } else if (resume || focus.cancelled()) {
        nextCode = codeGameMain;
    }
    hovered = focused < 0 ? noButton : focused;

    int stillCounter = 0;
    drawImage(*images, "pauseBg", stillCounter, 320.0F, 240.0F, false);
    drawImage(*images, "pauseLogo", stillCounter, 320.0F, 100.0F, false);
    if (hovered != noButton && hovered != optionsItem) {
        const screenRect& area = buttons[static_cast<std::size_t>(hovered)];
        plat().drawStretched(static_cast<int>(area.left), static_cast<int>(area.top), static_cast<int>(area.right),
                             static_cast<int>(area.bottom), selectFrame.get(), 0);
    }
    drawImage(*images, "game_start", stillCounter, 320.0F, 250.0F, false);
    drawImage(*images, "pauseBack", stillCounter, 320.0F, 320.0F, false);
    drawImage(*images, "game_end", stillCounter, 320.0F, 390.0F, false);
    const unsigned white = plat().colourFromRgb(255, 255, 255);
    const unsigned ink = plat().colourFromRgb(40, 30, 20);
    if (hovered == optionsItem) {
        plat().drawStretched(static_cast<int>(optionsArea.left), static_cast<int>(optionsArea.top),
                             static_cast<int>(optionsArea.right), static_cast<int>(optionsArea.bottom), selectFrame.get(), 0);
    }
    plat().drawText(static_cast<int>(optionsArea.left) + 42, static_cast<int>(optionsArea.top) + 12,
                    utf8ToCp932(context->edition.which() == language::japanese ? "せってい" : "Options"), white, ink);
    return nextCode;
}

}  // namespace komorebi
