// SPDX-License-Identifier: MIT
// The stages of a play-through: how many there are, which forest each one is
// in, and the files that describe it.
#pragma once

#include <string>

#include "resource/dataNames.h"

namespace komorebi::stages {

// Stages 0 to count - 1, played in order; clearing the last one ends the game.
inline constexpr int count = 9;
inline constexpr int last = count - 1;

// The first forest is played in the calm light with the calm music; the
// second, further in, with the evening layers and the tense music.
enum class forest { first, second };
inline constexpr int firstOfSecondForest = 4;

// Any number outside the stages counts as the first forest.
constexpr forest forestOf(int stage) {
    return stage >= firstOfSecondForest && stage <= last ? forest::second : forest::first;
}

// data/text/map_N and data/text/gimmick_N, relative to the game's folder.
inline std::string mapPath(int stage) {
    return std::string(names::textDir) + "/" + names::stageFilePrefix + std::to_string(stage);
}
inline std::string gimmickPath(int stage) {
    return std::string(names::textDir) + "/" + names::gimmickFilePrefix + std::to_string(stage);
}

}  // namespace komorebi::stages
