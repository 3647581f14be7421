// SPDX-License-Identifier: MIT
#include "scene/title.h"

#include <string>

#include "platform/platformAccess.h"
#include "resource/pictureList.h"

namespace komorebi {

namespace {
constexpr int confirmFrames = 60;
}  // namespace

title::title(const dataEdition& edition) {
    confirmDelay = confirmFrames;
    // The frame is loaded between the title and the buttons.
    const auto pictures = titlePictures();
    registerPictures(images, pictures.first(2), edition);
    selectFrame = ownedImage(plat().loadImage(picturePath(selectFramePicture())));
    registerPictures(images, pictures.subspan(2), edition);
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
        hoverStart = startArea.contains(px, py);
        // The start item wins where the two could meet.
        hoverEnd = !hoverStart && endArea.contains(px, py);
    } else if (confirmDelay != 0) {
        --confirmDelay;
    } else if (hoverStart) {
        request(sceneCode::playThrough);
    } else if (hoverEnd) {
        request(sceneCode::quit);
    }

    // The held button, not a release: dragging onto an item with it down chooses at once.
    if ((plat().getMouseButtons() & mouseLeft) != 0 && (hoverStart || hoverEnd)) confirmed = true;

    int stillCounter = 0;
    drawImage(images, "BgGraph", stillCounter, 320.0F, 240.0F, false);
    drawImage(images, "TitleGraph", stillCounter, 320.0F, 160.0F, false);
    if (hoverStart) {
        plat().drawStretched(250, 290, 400, 340, selectFrame.get(), 1);
    } else if (hoverEnd) {
        plat().drawStretched(250, 370, 400, 420, selectFrame.get(), 1);
    }
    drawImage(images, "StartGraph", stillCounter, 325.0F, 315.0F, false);
    drawImage(images, "EndGraph", stillCounter, 325.0F, 395.0F, false);
}

}  // namespace komorebi
