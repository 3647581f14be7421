// SPDX-License-Identifier: MIT
#include "app/sceneFlow.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "play/gameMainSequence.h"
#include "resource/stageList.h"
#include "resource/playerFiles.h"
#include "scene/ending.h"
#include "scene/stageSelect.h"
#include "play/practiceRun.h"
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

namespace {

std::string& playerPacks() {
    static std::string folder;
    return folder;
}

// The pack a progress key names, as it reads now; the main game when it no longer does.
stages::pack packOfKey(const std::string& key) {
    try {
        return stages::loadPack(".", key, playerPacks());
    } catch (const std::exception&) {
        return stages::loadPack(".", stages::mainPackId);
    }
}

// A play-through from the title is the pack continue will come back to.
void notePlayed() {
    if (progress() != nullptr) progress()->played(progressKeyOf(stages::current().id));
}

}  // namespace

void installPlayerPacks(const std::string& folder) { playerPacks() = folder; }

// The main game, the bonus pack once it is offered, every other pack under
// data/, then the player's own: those that read.
std::vector<stages::pack> practicePacks() {
    std::vector<stages::pack> packs;
    const auto add = [&packs](const std::string& name, const std::string& own) {
        try {
            packs.push_back(stages::loadPack(".", name, own));
        } catch (const std::exception&) {
        }
    };
    add(stages::mainPackId, "");
    const bool bonusOpen = bonusPackOffered() || (progress() != nullptr && progress()->of(stages::bonusPackId).reached > 0);
    std::error_code error;
    for (const std::string& id : stages::packIdsIn(".")) {
        if (id == stages::mainPackId || (id == stages::bonusPackId && !bonusOpen)) continue;
        if (stages::validPackName(id)) add(id, "");
    }
    if (!playerPacks().empty() && std::filesystem::is_directory(playerPacks(), error)) {
        std::vector<std::string> own;
        for (const auto& entry : std::filesystem::directory_iterator(playerPacks(), error)) {
            const std::string name = entry.path().filename().string();
            if (stages::validPackName(name) && std::filesystem::exists(entry.path() / stages::packFileName, error))
                own.push_back(name);
        }
        std::sort(own.begin(), own.end());
        for (const std::string& name : own) add(name, playerPacks());
    }
    return packs;
}

namespace {

std::unique_ptr<fwSequence> makeSceneIn(sceneCode code) {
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
        case sceneCode::continuePlay: {
            // Continue plays the pack played last, whatever pack start plays.
            if (!startPack()) startPack() = stages::current();
            const std::string key = progress() != nullptr ? progress()->continuePack() : std::string(mainPack);
            stages::usePack(packOfKey(key));
            // Checked against the pack as it is now: it may have fewer stages than when they were reached.
            return makePlayThroughAt(progress() != nullptr ? progress()->continueStage(key, stages::count()) : 0);
        }
        case sceneCode::stageSelect: {
            // Practice changes the current pack; the title's start item gets its own back.
            if (!startPack()) startPack() = stages::current();
            const std::string shown = stages::current().folder();
            return std::make_unique<stageSelect>(practicePacks(), shown, installed);
        }
        case sceneCode::practice:
            chosenPractice().stage = std::clamp(chosenPractice().stage, 0, stages::count() - 1);
            if (!chosenPractice().watched.empty())
                return std::make_unique<gameMainSequence>(chosenPractice().stage, gameMainSequence::watchMode{},
                                                          std::exchange(chosenPractice().watched, {}), installed);
            return std::make_unique<gameMainSequence>(chosenPractice().stage, gameMainSequence::practiceMode{},
                                                      installed);
        case sceneCode::quit:
            break;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<fwSequence> makeScene(sceneCode code) {
    std::unique_ptr<fwSequence> scene = makeSceneIn(code);
    if (code == sceneCode::playThrough || code == sceneCode::bonusPlayThrough || code == sceneCode::continuePlay)
        notePlayed();
    return scene;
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
