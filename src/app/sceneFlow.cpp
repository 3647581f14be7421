// SPDX-License-Identifier: MIT
#include "app/sceneFlow.h"

#include <optional>

#include "play/gameMainSequence.h"
#include "resource/stageList.h"
#include "resource/playerFiles.h"
#include "scene/ending.h"
#include "scene/title.h"
#include "scene/tmLogo.h"

namespace komorebi {

namespace {

// Chosen once at start-up; every scene built is handed it.
dataEdition installed;
// The pack the start item plays (the main game, or the one the command line
// named), kept while a bonus play-through has the bonus pack current.
std::optional<stages::pack>& startPack() {
    static std::optional<stages::pack> kept;
    return kept;
}

}  // namespace

// Offered once the main game was cleared, and only when the bonus pack reads: a data
// folder from before packs, or a broken pack, has no おまけ to choose.
bool bonusPackOffered() {
    if (progress() == nullptr || !progress()->mainGameCleared()) return false;
    try {
        stages::loadPack(".", stages::bonusPackId);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

std::unique_ptr<fwSequence> makeScene(sceneCode code) {
    switch (code) {
        case sceneCode::logo:
            return std::make_unique<tmLogo>();
        case sceneCode::title:
            return std::make_unique<title>(installed, bonusPackOffered());
        case sceneCode::playThrough:
            if (startPack()) {
                stages::usePack(*startPack());
                startPack().reset();
            }
            return std::make_unique<gameMainSequence>(installed);
        case sceneCode::bonusPlayThrough:
            if (!startPack()) startPack() = stages::current();
            stages::usePack(stages::loadPack(".", stages::bonusPackId));
            return std::make_unique<gameMainSequence>(installed);
        case sceneCode::ending:
            return std::make_unique<ending>(installed);
        case sceneCode::continuePlay:
            // Progress is the main game's: continue plays it, whatever pack start plays.
            if (!startPack()) startPack() = stages::current();
            stages::usePack(stages::loadPack(".", stages::mainPackId));
            // Checked against the pack as it is now: it may have fewer stages than when they were reached.
            return makePlayThroughAt(progress() != nullptr ? progress()->continueStage(mainPack, stages::count()) : 0);
        case sceneCode::quit:
            break;
    }
    return nullptr;
}

std::unique_ptr<fwSequence> makePlayThroughAt(int stage, bool showStage) {
    return std::make_unique<gameMainSequence>(stage, showStage, installed);
}

void changeSceneEdition(language edition) { installed = dataEdition(edition); }

void installSceneFlow(language edition) {
    installed = dataEdition(edition);
    setSceneBuilder(&makeScene);
}

}  // namespace komorebi
