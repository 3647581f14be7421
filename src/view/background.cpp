// SPDX-License-Identifier: MIT
#include "view/background.h"

#include <cstddef>
#include <initializer_list>

#include "resource/stageList.h"

namespace komorebi {

namespace {

// Keeps three forest layers, each drawn as two copies of one picture side by side, and moves them
// left at different speeds to give depth. setStage picks the front and middle pictures by the
// stage's forest and puts every copy back at its start, so it must run before the first draw; the
// constructor calls it for stage 0. scroll moves the far layer on each call and the other two only
// when asked. draw paints far, middle, then front, so nearer layers cover farther ones.
constexpr float layerY = 240.0F;
constexpr float firstCopyX = 320.0F;
constexpr float secondCopyX = 1600.0F;  // one 1280-pixel picture to the right
constexpr float wrapBelow = -960.0F;
constexpr float frontSpeed = 0.75F;
constexpr float middleSpeed = 0.6F;
constexpr float farSpeed = 0.5F;

// Both copies move by the same amount, so they stay 1280 apart. When the first passes -960, the
// second is near 320, so putting them back at 320 and 1600 looks the same on screen.
void moveLayer(layerPosition& copy1, layerPosition& copy2, float speed) {
    copy1.x -= speed;
    copy2.x -= speed;
    if (copy1.x < wrapBelow) {
        copy1.x = firstCopyX;
        copy2.x = secondCopyX;
    }
}

}  // namespace

background::background(const imageTable* images) : images(images) { setStage(0); }

void background::setStage(int stageNumber) {
    secondForest = stages::forestOf(stageNumber) == stages::forest::second;
    frontKey = secondForest ? "bgMain1_2" : "bgMain1_1";
    middleKey = secondForest ? "bgMain2_2" : "bgMain2_1";
    farKey = "bgMain1_3";
    for (layerPosition* copy1 : {&front1, &middle1, &far1}) *copy1 = layerPosition{firstCopyX, layerY};
    for (layerPosition* copy2 : {&front2, &middle2, &far2}) *copy2 = layerPosition{secondCopyX, layerY};
}

void background::draw() const {
    // Each layer's key is looked up once for its two copies.
    const std::string* keys[] = {&farKey, &middleKey, &frontKey};
    // Rows follow the order of keys, far first, so each layer's two copies pair with its own
    // picture.
    const layerPosition* copies[][2] = {{&far1, &far2}, {&middle1, &middle2}, {&front1, &front2}};
    for (std::size_t layer = 0; layer < 3; ++layer) {
        const imageEntry& entry = findImage(*images, *keys[layer]);
        for (const layerPosition* position : copies[layer]) {
            int stillCounter = 0;
            drawEntry(entry, stillCounter, position->x, position->y, false);
        }
    }
}

void background::scroll(bool allLayers) {
    if (allLayers) {
        moveLayer(front1, front2, frontSpeed);
        moveLayer(middle1, middle2, middleSpeed);
    }
    moveLayer(far1, far2, farSpeed);
}

}  // namespace komorebi
