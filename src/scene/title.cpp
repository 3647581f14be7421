// SPDX-License-Identifier: MIT
#include "scene/title.h"

#include <span>
#include <string>

#include "platform/platformAccess.h"
#include "resource/pictureList.h"

namespace komorebi {

namespace {
constexpr int confirmFrames = 60;

float centreX(const rectF& area) { return (area.left + area.right) / 2.0F; }
float centreY(const rectF& area) { return (area.top + area.bottom) / 2.0F; }
}  // namespace

title::title(const dataEdition& edition, bool offerBonus) : offersBonus(offerBonus) {
    confirmDelay = confirmFrames;
    // The frame is loaded between the title and the buttons.
    const auto pictures = titlePictures();
    registerPictures(images, pictures.first(2), edition);
    selectFrame = ownedImage(plat().loadImage(picturePath(selectFramePicture())));
    registerPictures(images, pictures.subspan(2), edition);
    if (offersBonus) {
        registerPictures(images, std::span(&bonusButtonPicture(), 1), edition);
        // Three items in the room of two: 65 pixels apart, the title above untouched.
        startArea = {250.0F, 275.0F, 400.0F, 325.0F};
        bonusArea = {250.0F, 340.0F, 400.0F, 390.0F};
        endArea = {250.0F, 405.0F, 400.0F, 455.0F};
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
        hoverStart = startArea.contains(px, py);
        hoverBonus = offersBonus && !hoverStart && bonusArea.contains(px, py);
        // The start item wins where the two could meet.
        hoverEnd = !hoverStart && !hoverBonus && endArea.contains(px, py);
    } else if (confirmDelay != 0) {
        --confirmDelay;
    } else if (hoverStart) {
        request(sceneCode::playThrough);
    } else if (hoverBonus) {
        request(sceneCode::bonusPlayThrough);
    } else if (hoverEnd) {
        request(sceneCode::quit);
    }

    // The held button, not a release: dragging onto an item with it down chooses at once.
    if ((plat().getMouseButtons() & mouseLeft) != 0 && (hoverStart || hoverBonus || hoverEnd)) confirmed = true;

    int stillCounter = 0;
    drawImage(images, "BgGraph", stillCounter, 320.0F, 240.0F, false);
    drawImage(images, "TitleGraph", stillCounter, 320.0F, 160.0F, false);
    const rectF* framed = hoverStart ? &startArea : hoverBonus ? &bonusArea : hoverEnd ? &endArea : nullptr;
    if (framed != nullptr) {
        plat().drawStretched(static_cast<int>(framed->left), static_cast<int>(framed->top),
                             static_cast<int>(framed->right), static_cast<int>(framed->bottom), selectFrame.get(), 1);
    }
    drawImage(images, "StartGraph", stillCounter, centreX(startArea), centreY(startArea), false);
    if (offersBonus) drawImage(images, "BonusGraph", stillCounter, centreX(bonusArea), centreY(bonusArea), false);
    drawImage(images, "EndGraph", stillCounter, centreX(endArea), centreY(endArea), false);
}

}  // namespace komorebi
