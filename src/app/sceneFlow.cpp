// SPDX-License-Identifier: MIT
#include "app/sceneFlow.h"

#include "play/gameMainSequence.h"
#include "resource/playerFiles.h"
#include "scene/ending.h"
#include "scene/title.h"
#include "scene/tmLogo.h"

namespace komorebi {

std::unique_ptr<fwSequence> makeScene(sceneCode code) {
    switch (code) {
        case sceneCode::logo:
            return std::make_unique<tmLogo>();
        case sceneCode::title:
            return std::make_unique<title>();
        case sceneCode::playThrough:
            return std::make_unique<gameMainSequence>();
        case sceneCode::ending:
            return std::make_unique<ending>();
        case sceneCode::continuePlay:
            return makePlayThroughAt(progress() != nullptr ? progress()->of(mainPack).reached : 0);
        case sceneCode::quit:
            break;
    }
    return nullptr;
}

std::unique_ptr<fwSequence> makePlayThroughAt(int stage, bool showStage) {
    return std::make_unique<gameMainSequence>(stage, showStage);
}

void installSceneFlow() { setSceneBuilder(&makeScene); }

}  // namespace komorebi
