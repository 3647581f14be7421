// SPDX-License-Identifier: MIT
// The three parallax forest layers.
#pragma once

#include <string>

#include "resource/imageTable.h"

namespace komorebi {

struct layerPosition {
    float x = 0.0F;
    float y = 0.0F;
};

class background {
public:
    explicit background(const imageTable* images);

    void setStage(int stageNumber);
    void draw() const;
    void scroll(bool allLayers);

    // The evening layers: the threats are drawn in their evening colours over them.
    bool secondForest = false;
    std::string frontKey;
    std::string middleKey;
    std::string farKey;
    layerPosition front1, middle1, far1, front2, middle2, far2;
    const imageTable* images;  // not owned
};

}  // namespace komorebi
