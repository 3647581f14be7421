// SPDX-License-Identifier: MIT
#include "resource/stageList.h"

#include "resource/dataNames.h"

namespace komorebi::stages {

namespace {
// One pack at a time for the whole program: the title chooses it before a
// play-through starts, the tools before they run a stage.
pack& chosenPack() {
    static pack chosen = mainPackDefault();
    return chosen;
}
}  // namespace

const pack& current() { return chosenPack(); }
void usePack(const pack& chosen) { chosenPack() = chosen; }

int count() { return current().count; }
int last() { return current().count - 1; }

forest forestOf(int stage) {
    return stage >= current().secondForest && stage <= last() ? forest::second : forest::first;
}

std::string mapPath(int stage) { return current().folder() + "/" + names::stageFilePrefix + std::to_string(stage); }
std::string gimmickPath(int stage) {
    return current().folder() + "/" + names::gimmickFilePrefix + std::to_string(stage);
}

}  // namespace komorebi::stages
