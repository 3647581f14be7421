// SPDX-License-Identifier: MIT
// The team logo: eight word slots written one after the other.
#pragma once

#include <array>
#include <string>

#include "framework/fwSequence.h"
#include "resource/imageTable.h"
#include "resource/ownedHandle.h"

namespace komorebi {

class tmLogo : public fwSequence {
public:
    tmLogo();
    ~tmLogo() override;
    void update() override;

    imageTable images;
    std::array<int, 8> wordX{221, 235, 254, 292, 332, 369, 412, 442};
    std::array<int, 8> wordY{170, 184, 209, 209, 216, 211, 209, 204};
    std::array<int, 8> wordCounters{};
    std::array<std::string, 8> wordKeys;
    int shownWords = 1;
    int holdFrames = 0;
    ownedSound logoSound;
};

}  // namespace komorebi
