// SPDX-License-Identifier: MIT
// すすめ！コモレビ
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/commandLine.h"
#include "app/dataFolder.h"
#include "app/sceneFlow.h"
#include "app/frameLoop.h"
#include "app/optionParser.h"
#include "platform/text/language.h"
#include "platform/sdl/sdlPlatform.h"
#include "platform/files/userDirectory.h"
#include "play/settingsInUse.h"
#include "resource/playerFiles.h"
#include "resource/stageRecords.h"
#include "resource/stageList.h"

int main(int argc, char** argv) {
    using namespace komorebi;
    // Answered before anything starts, so that they work without a display.
    const commandLineResult parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    const commandLine& options = parsed.options;
    const language usageLanguage = options.lang.value_or(languageFromEnvironment());
    if (!parsed.error.empty()) {
        return usageError("komorebi", parsed.error, usageText(usageLanguage));
    }
    if (options.help) {
        std::fputs(usageText(usageLanguage).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("komorebi " KOMOREBI_VERSION);
        return 0;
    }
#ifdef KOMOREBI_DATA_FROM_PROGRAM
    const std::string installed = installedDataBeside("/proc/self/exe", KOMOREBI_DATA_FROM_PROGRAM);
#else
    const std::string installed;
#endif
#ifdef KOMOREBI_BUILD_DIR
    const bool buildTree = runFromBuildTree("/proc/self/exe", KOMOREBI_BUILD_DIR);
#else
    const bool buildTree = false;
#endif
    const dataFolderChoice data =
        chooseDataFolder(options.dataDirectory, std::getenv("KOMOREBI_DATA"), buildTree, installed.c_str());
    if (!data.error.empty()) {
        std::fprintf(stderr, "komorebi: %s\n", data.error.c_str());
        return 2;
    }
    if (!data.folder.empty() && chdir(data.folder.c_str()) != 0) {
        std::fprintf(stderr, "komorebi: cannot enter %s\n", data.folder.c_str());
        return 2;
    }

    // Read before the window opens: a pack that cannot be played is a plain error.
    try {
        stages::usePack(stages::loadPack(".", options.pack, playerPacksFolder()));
    } catch (const std::exception& problem) {
        return usageError("komorebi", "--pack " + options.pack + ": " + problem.what(), usageText(usageLanguage));
    }

    // The player's own files; without a user folder the game still plays, remembering nothing.
    const std::string folder = userDataDirectory();
    if (folder.empty()) std::fprintf(stderr, "komorebi: no user data folder; progress and settings are not kept\n");
    progressStore progressFile(folder);
    settingsStore settingsFile(folder);
    progressFile.load();
    settingsFile.load();
    if (options.resetProgress) progressFile.forget();
    setPlayerStores(&progressFile, &settingsFile);
    recordStore recordFile(folder);
    recordFile.load();
    setRecordStore(&recordFile);
    installPlayerPacks(playerPacksFolder());
    const playerSettings& remembered = settingsFile.get();
    // --lang is for this launch, as --mute is: the options keep the player's own pick.
    const language shown = languageShown(options.lang, remembered.lang, languageFromEnvironment());

    sdlPlatform platform;
    windowChoice window{remembered.fullscreen, remembered.windowWidth, remembered.windowHeight, remembered.scale};
    if (options.fullscreen) window.fullscreen = *options.fullscreen;
    platform.setWindowChoice(window);
    // --mute is for this launch; M while playing is remembered.
    applySoundLevels(platform, remembered.musicVolume, remembered.soundVolume, remembered.muted || options.mute);
    if (options.mute) muteThisLaunch();
    const int status = runGame(platform, {}, {}, shown);

    // The window as the player left it is remembered, unless it is just as the command line asked.
    const windowChoice now = platform.currentWindowChoice();
    playerSettings after = settingsFile.get();
    if (now.fullscreen != window.fullscreen) after.fullscreen = now.fullscreen;
    if (now.width > 0 && now.height > 0 && (now.width != window.width || now.height != window.height)) {
        after.windowWidth = now.width;
        after.windowHeight = now.height;
    }
    settingsFile.set(after);
    setPlayerStores(nullptr, nullptr);
    setRecordStore(nullptr);
    return status;
}
