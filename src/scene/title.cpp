#include "scene/title.h"

#include <string>

#include "platform/platformAccess.h"
#include "play/gameMainSequence.h"
#include "resource/dataNames.h"

namespace komorebi {

namespace {
constexpr int confirmFrames = 60;
}  // namespace

title::title() {
    confirmDelay = confirmFrames;
    nextScene = this;
    registerImage(images, "BgGraph", names::titleGraphDir, names::titleBackground, 640, 480);
    registerImage(images, "TitleGraph", names::titleGraphDir, names::titlePicture, 500, 170);
    selectFrame = plat().loadImage(std::string(names::titleGraphDir) + "/" + names::selectFrame);
    registerImage(images, "StartGraph", names::titleGraphDir, names::gameStartButton, 150, 50);
    registerImage(images, "EndGraph", names::titleGraphDir, names::gameEndButton, 150, 50);
}

title::~title() {
    releaseImages(images);
    plat().deleteImage(selectFrame);
}

fwSequence* title::update() {
    if (!confirmed) {
        int x = 0;
        int y = 0;
        plat().getMousePosition(x, y);
        const auto px = static_cast<float>(x);
        const auto py = static_cast<float>(y);
        hoverStart = startArea.contains(px, py);
        // The start item wins where the two could meet.
        hoverEnd = !hoverStart && endArea.contains(px, py);
        nextScene = this;
    } else if (confirmDelay != 0) {
        --confirmDelay;
    } else if (hoverStart) {
        nextScene = new gameMainSequence();
    } else if (hoverEnd) {
        exitRequested = true;
    }

    // The held button, not a release: dragging onto an item with it down chooses at once.
    if ((plat().getMouseButtons() & mouseLeft) != 0 && (hoverStart || hoverEnd)) confirmed = true;

    int stillCounter = 0;
    drawImage(images, "BgGraph", stillCounter, 320.0F, 240.0F, false);
    drawImage(images, "TitleGraph", stillCounter, 320.0F, 160.0F, false);
    if (hoverStart) {
        plat().drawStretched(250, 290, 400, 340, selectFrame, 1);
    } else if (hoverEnd) {
        plat().drawStretched(250, 370, 400, 420, selectFrame, 1);
    }
    drawImage(images, "StartGraph", stillCounter, 325.0F, 315.0F, false);
    drawImage(images, "EndGraph", stillCounter, 325.0F, 395.0F, false);
    return nextScene;
}

}  // namespace komorebi
