// SPDX-License-Identifier: MIT
// すすめ！コモレビ in a browser tab: the desktop's start-up, with the page standing in for the
// command line and IndexedDB for the user folder.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/frameLoop.h"
#include "app/stateLine.h"
#include "platform/files/userDirectory.h"
#include "platform/text/language.h"
#include "platform/web/replayPlatform.h"
#include "platform/web/webPage.h"
#include "platform/web/webPlatform.h"
#include "play/abstractSubDisp.h"
#include "play/gameMainSequence.h"
#include "resource/playerFiles.h"
#include "resource/stageRecords.h"
#include "resource/stageList.h"
#include "scene/ending.h"
#include "scene/title.h"
#include "scene/tmLogo.h"

namespace {

using namespace komorebi;

// What the page is told the game shows: the scene, and within a play-through its part.
const char* sceneKind(const fwSequence* scene) {
    if (const auto* play = dynamic_cast<const gameMainSequence*>(scene)) {
        switch (play->currentCode) {
        case codeOpening: return "opening";
        case codeGameMain: return "stage";
        case codePause: return "pause";
        case codeDead: return "failing";
        case codeGameOver: return "game-over";
        default: return "play";
        }
    }
    if (dynamic_cast<const ending*>(scene) != nullptr) return "ending";
    if (dynamic_cast<const tmLogo*>(scene) != nullptr) return "logo";
    if (dynamic_cast<const title*>(scene) != nullptr) return "title";
    return "other";
}

// A replay's input, as the simulator plays it: from the program's start, on a virtual clock.
// The page hears the state line of every play and ending frame it asks for, and the last one
// when the game is back at the title after the ending.
int playReplay(webPlatform& shown, const pageRequest& request, language edition) {
    std::ifstream file(request.replay, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    replayPlatform target(shown, text.str(), request.shownEvery);
    if (request.frames > 0) target.setFrameLimit(request.frames);
    shown.setSoundLevels(0, 0);
    // Asked to keep, the replay's progress is the player's, as when she plays it herself.
    const std::string folder = request.keep ? userDataDirectory() : std::string();
    progressStore progressFile(folder);
    settingsStore settingsFile(folder);
    progressFile.load();
    settingsFile.load();
    if (request.keep) setPlayerStores(&progressFile, &settingsFile);
    std::string last;
    bool reachedEnding = false;
    bool titleAfterEnding = false;
    takeGameEvent();
    const int status = runGame(
        target, {},
        [&](const fwSequence* scene) {
            const gameEvent event = takeGameEvent();
            const std::string line = stateLine(scene, target.frame(), event);
            if (!line.empty()) last = line;
            const bool inPlay = dynamic_cast<const gameMainSequence*>(scene) != nullptr;
            const bool inEnding = dynamic_cast<const ending*>(scene) != nullptr;
            if (inEnding) reachedEnding = true;
            if (reachedEnding && !inEnding && !inPlay && scene != nullptr) titleAfterEnding = true;
            if (titleAfterEnding) target.requestClose();
            if (target.frame() % 1000 == 0) tellPage("replay-frame", std::to_string(target.frame()));
            // The page keeps the picture of the last frame asked for, before the window goes.
            if (target.frame() == request.frames) tellPage("frame-limit", std::to_string(target.frame()));
        },
        edition);
    setPlayerStores(nullptr, nullptr);
    if (!last.empty() && last.back() == '\n') last.pop_back();
    tellPage("replay-end", std::string(titleAfterEnding ? "title" : "stopped") + " " +
                               std::to_string(target.frame()) + " " + last);
    return status;
}

}  // namespace

int main() {
    using namespace komorebi;
    const pageRequest request = readPageRequest();
    if (chdir(webDataRoot()) != 0) {
        std::fprintf(stderr, "komorebi: the game's data is missing from the page\n");
        return 2;
    }
    try {
        stages::usePack(stages::loadPack(".", request.pack.empty() ? std::string("main") : request.pack));
    } catch (const std::exception& problem) {
        std::fprintf(stderr, "komorebi: pack %s: %s\n", request.pack.c_str(), problem.what());
        return 2;
    }
    const language browser = browserPrefersJapanese(request.browserLang) ? language::japanese : language::english;
    const std::optional<language> asked = parseLanguage(request.lang);

    webPlatform platform;
    // The canvas keeps the game's own 640 x 480 pixels; the page scales it.
    platform.setWindowChoice(windowChoice{false, 640, 480});
    if (!request.replay.empty()) {
        // A replay remembers nothing and plays the simulator's edition unless told otherwise.
        return playReplay(platform, request, asked.value_or(language::japanese));
    }

    // Progress and settings as on the desktop; without the browser's storage the game still plays.
    const std::string folder = userDataDirectory();
    progressStore progressFile(folder);
    settingsStore settingsFile(folder);
    progressFile.load();
    settingsFile.load();
    if (asked) {
        playerSettings withLanguage = settingsFile.get();
        withLanguage.lang = asked;
        settingsFile.set(withLanguage);
    }
    setPlayerStores(&progressFile, &settingsFile);
    recordStore recordFile(folder);
    recordFile.load();
    setRecordStore(&recordFile);
    const playerSettings& remembered = settingsFile.get();
    const language shown = asked.value_or(remembered.lang.value_or(browser));
    applySoundLevels(platform, remembered.musicVolume, remembered.soundVolume, remembered.muted);
    // The page hears which kind of scene runs and from which frame (its tests follow the game by it).
    const char* kind = "";
    int frame = 0;
    const int status = runGame(
        platform, {},
        [&kind, &frame](const fwSequence* scene) {
            ++frame;
            const char* now = sceneKind(scene);
            if (std::strcmp(now, kind) != 0) tellPage("scene", std::string(now) + " " + std::to_string(frame));
            kind = now;
        },
        shown);
    setPlayerStores(nullptr, nullptr);
    setRecordStore(nullptr);
    tellPage("exit", std::to_string(status));
    return status;
}
