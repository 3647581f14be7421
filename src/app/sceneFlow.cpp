// SPDX-License-Identifier: MIT
#include "app/sceneFlow.h"

#include "play/gameMainSequence.h"
#include "scene/ending.h"
#include "scene/title.h"
#include "scene/tmLogo.h"

namespace komorebi {

namespace {
// Chosen once at start-up; every scene built is handed it.
dataEdition installed;
}  // namespace

std::unique_ptr<fwSequence> makeScene(sceneCode code) {
    switch (code) {
        case sceneCode::logo:
            return std::make_unique<tmLogo>();
        case sceneCode::title:
            return std::make_unique<title>(installed);
        case sceneCode::playThrough:
            return std::make_unique<gameMainSequence>(installed);
        case sceneCode::ending:
            return std::make_unique<ending>(installed);
        case sceneCode::quit:
            break;
    }
    return nullptr;
}

std::unique_ptr<fwSequence> makePlayThroughAt(int stage, bool showStage) {
    return std::make_unique<gameMainSequence>(stage, showStage, installed);
}

void installSceneFlow(language edition) {
    installed = dataEdition(edition);
    setSceneBuilder(&makeScene);
}

}  // namespace komorebi
