// SPDX-License-Identifier: MIT
// Which edition's data the game reads. The Japanese files are the game's
// own; the English edition reads the overlay folder data/en/ first, which
// mirrors data/ but holds only the files whose words differ.
#pragma once

#include <string>
#include <string_view>

#include "platform/text/language.h"

namespace komorebi {

inline constexpr const char* englishOverlayDir = "data/en";

class dataEdition {
public:
    constexpr dataEdition() = default;
    explicit constexpr dataEdition(language which) : which_(which) {}

    constexpr language which() const { return which_; }

    // The file to read for a path under data/ (relative to the game's
    // folder): the overlay's copy when this edition has one, else the path
    // itself. The Japanese edition never looks at the overlay.
    std::string path(const std::string& dataPath) const;

private:
    language which_ = language::japanese;
};

// Where a path under data/ lies in the English overlay ("data/x" gives
// "data/en/x"); empty for a path outside data/.
std::string overlayPath(std::string_view dataPath);

}  // namespace komorebi
