// SPDX-License-Identifier: MIT
// The stages of a play-through: how many there are, which forest each one is
// in, and the files that describe it. They are the current pack's (see
// stagePack.h); the main game's until another pack is chosen.
#pragma once

#include <string>

#include "resource/stagePack.h"

namespace komorebi::stages {

// The pack every stage number below refers to.
const pack& current();
void usePack(const pack& chosen);

// Stages 0 to count() - 1, played in order; clearing the last one ends the game.
int count();
int last();

// The first forest is played in the calm light with the calm music; the
// second, further in, with the evening layers and the tense music.
enum class forest { first, second };

// Any number outside the stages counts as the first forest.
forest forestOf(int stage);

// data/<pack>/map_N and data/<pack>/gimmick_N, relative to the game's folder.
std::string mapPath(int stage);
std::string gimmickPath(int stage);

}  // namespace komorebi::stages
