// SPDX-License-Identifier: MIT
#include "scene/title.h"

#include <string>

#include "platform/platformAccess.h"
#include "resource/pictureList.h"
#include "resource/playerFiles.h"

namespace komorebi {

namespace {
constexpr int confirmFrames = 60;
}  // namespace

title::title() {
    confirmDelay = confirmFrames;
    // The frame is loaded between the title and the buttons.
    const auto pictures = titlePictures();
    registerPictures(images, pictures.first(2));
    selectFrame = ownedImage(plat().loadImage(picturePath(selectFramePicture())));
    registerPictures(images, pictures.subspan(2));
    offersContinue = progress() != nullptr && progress()->canContinue();
    if (offersContinue) {
        registerPictures(images, std::span(&continuePicture(), 1));
        startArea = {250.0F, 325.0F, 400.0F, 375.0F};
        endArea = {250.0F, 385.0F, 400.0F, 435.0F};
    }
}

title::~title() {
    releaseImages(images);
    selectFrame.reset();
}

void title::update() {
    if (!confirmed) {
        int x = 0;
        int y = 0;
        plat().getMousePosition(x, y);
        const auto px = static_cast<float>(x);
        const auto py = static_cast<float>(y);
        hoverContinue = offersContinue && continueArea.contains(px, py);
        hoverStart = !hoverContinue && startArea.contains(px, py);
        // The start item wins where the two could meet.
        hoverEnd = !hoverContinue && !hoverStart && endArea.contains(px, py);
    } else if (confirmDelay != 0) {
        --confirmDelay;
    } else if (hoverContinue) {
        request(sceneCode::continuePlay);
    } else if (hoverStart) {
        request(sceneCode::playThrough);
    } else if (hoverEnd) {
        request(sceneCode::quit);
    }

    // The held button, not a release: dragging onto an item with it down chooses at once.
    if ((plat().getMouseButtons() & mouseLeft) != 0 && (hoverContinue || hoverStart || hoverEnd)) confirmed = true;

    int stillCounter = 0;
    drawImage(images, "BgGraph", stillCounter, 320.0F, 240.0F, false);
    drawImage(images, "TitleGraph", stillCounter, 320.0F, 160.0F, false);
    const auto frameAround = [this](const rectF& area) {
        plat().drawStretched(static_cast<int>(area.left), static_cast<int>(area.top), static_cast<int>(area.right),
                             static_cast<int>(area.bottom), selectFrame.get(), 1);
    };
    if (hoverContinue) {
        frameAround(continueArea);
    } else if (hoverStart) {
        frameAround(startArea);
    } else if (hoverEnd) {
        frameAround(endArea);
    }
    // The pictures sit 5 pixels right of their frames' centres, as they always have.
    const auto centreY = [](const rectF& area) { return (area.top + area.bottom) / 2.0F; };
    if (offersContinue) drawImage(images, "ContinueGraph", stillCounter, 325.0F, centreY(continueArea), false);
    drawImage(images, "StartGraph", stillCounter, 325.0F, centreY(startArea), false);
    drawImage(images, "EndGraph", stillCounter, 325.0F, centreY(endArea), false);
}

}  // namespace komorebi
