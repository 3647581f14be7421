// SPDX-License-Identifier: MIT
// komorebi-edit: the stage editor in a window of its own.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dataFolder.h"
#include "app/optionParser.h"
#include "app/frameLoop.h"
#include "editor/stageEditor.h"
#include "app/editorReplays.h"
#include "platform/sdl/sdlPlatform.h"
#include "resource/stageList.h"

namespace {

// Printed for --help and after every usage error.
constexpr const char* usage =
    "Usage: komorebi-edit [--root DIR] [--pack NAME] [--stage N] [--help] [--version]\n"
    "The stage editor of Susume! Komorebi: paints a stage's cells and switch\n"
    "lines, plays it with the game's rules and saves the pack's map_N and\n"
    "gimmick_N in the game's own format.\n"
    "  --root DIR  the folder that holds data/, saved into (default: the\n"
    "              installed game, whose stages are saved into the player's\n"
    "              own pack, $XDG_DATA_HOME/komorebi/packs/my-NAME)\n"
    "  --pack NAME the pack of the stage: main (data/text, the default) or\n"
    "              bonus (data/bonus), or any folder under data/ with a 'pack' file\n"
    "  --stage N   the stage to open, 0 to the pack's last (default 0)\n"
    "  --help      print this help and exit\n"
    "  --version   print the version and exit\n";

// True only when built with KOMOREBI_BUILD_DIR and the running executable lies under that folder.
// /proc/self/exe is the link Linux keeps to the running program.
bool buildTree() {
#ifdef KOMOREBI_BUILD_DIR
    return komorebi::runFromBuildTree("/proc/self/exe", KOMOREBI_BUILD_DIR);
#else
    return false;
#endif
}

// Empty when the build names no relative place, or when that place holds no data/.
std::string dataBeside() {
#ifdef KOMOREBI_DATA_FROM_PROGRAM
    return komorebi::installedDataBeside("/proc/self/exe", KOMOREBI_DATA_FROM_PROGRAM);
#else
    return "";
#endif
}

// Prints the problem and the usage to standard error and gives exit status 2.
int usageError(const std::string& problem) { return komorebi::usageError("komorebi-edit", problem, usage); }

}  // namespace

int main(int argc, char** argv) {
    std::string root;
    int stage = 0;
    std::string packName = "main";
    bool help = false;
    bool version = false;
    // argv + 1 skips the program name. No word handler is given, so any bare word is an error.
    // --stage is only bounded to 0..999 here; the pack's real last stage is checked once the pack
    // is loaded.
    const std::string problem = komorebi::parseOptions(std::vector<std::string>(argv + 1, argv + argc),
                                                       {{"--help", nullptr, komorebi::storeFlag(help)},
                                                        {"--version", nullptr, komorebi::storeFlag(version)},
                                                        {"--root", "DIR", komorebi::storeValue(root)},
                                                        {"--pack", "NAME", komorebi::storeValue(packName)},
                                                        {"--stage", "N", komorebi::storeNumber(stage, "--stage", 0, 999)}});
    // Parse errors are reported before help and version, so "--help --bogus" fails with status 2.
    if (!problem.empty()) return usageError(problem);
    if (help) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (version) {
        std::puts("komorebi-edit " KOMOREBI_VERSION);
        return 0;
    }
    // The designer's own tree (--root, or the source tree beside a developer's build) is saved into;
    // the installed game's data never is: its stages are saved into the player's own copy of the pack.
    std::error_code error;
    bool installed = false;
    // Every later path ("." for packs, "data", "replays") is relative to the working directory, so
    // the chdir must come before any loading.
    if (!root.empty()) {
        if (!std::filesystem::is_directory(root, error) || chdir(root.c_str()) != 0)
            return usageError("no such directory: " + root);
    } else if (!(buildTree() && std::filesystem::is_directory("data", error))) {
        const std::string beside = dataBeside();
        if (beside.empty())
            return usageError("no game data beside the program; --root DIR names a folder that holds data/");
        if (chdir(beside.c_str()) != 0) return usageError("cannot use " + beside);
        installed = true;
    }
    // Needed even without an install, because loadPack finds a player's own pack by name in this
    // folder.
    const std::string playerPacks = komorebi::playerPacksFolder();
    komorebi::editorSetup setup;
    setup.stage = stage;
    setup.solver = true;
    setup.keepReplay = komorebi::sim::editorReplayKeeper();
    try {
        // loadPack throws for a pack that does not read. The catch below turns that into a usage
        // error naming --pack.
        komorebi::stages::pack chosen = komorebi::stages::loadPack(".", packName, playerPacks);
        // An empty place marks a pack read from the game's own data. Only such a pack, in an
        // installed game, is redirected to the player's copy.
        if (installed && chosen.place.empty()) {
            if (playerPacks.empty()) return usageError("no user data folder to save the player's own pack in");
            // Example: pack id "bonus" gives the name "my-bonus" and the folder
            // PLAYERPACKS/my-bonus.
            setup.ownPackName = komorebi::ownPackName(chosen.id);
            setup.ownPackFolder = (std::filesystem::path(playerPacks) / setup.ownPackName).string();
            // Edited before: the player's own copy is what is edited now.
            if (std::filesystem::exists(std::filesystem::path(setup.ownPackFolder) / komorebi::stages::packFileName,
                                        error))
                chosen = komorebi::stages::loadPack(".", setup.ownPackName, playerPacks);
        }
        // Makes the pack current. The stages::last() check below and the editor both read it.
        komorebi::stages::usePack(chosen);
    } catch (const std::exception& problem) {
        return usageError("--pack " + packName + ": " + problem.what());
    }
    // Now bounded by the loaded pack: a pack whose last stage is 5 rejects --stage 7.
    if (stage > komorebi::stages::last())
        return usageError("--stage takes 0 to " + std::to_string(komorebi::stages::last()) + ", not " +
                          std::to_string(stage));
    // setup is copied into the lambda, so runGame can build the editor as the first scene with no
    // observer.
    komorebi::sdlPlatform platform;
    // Its own title, so that the window list tells the editor from a game beside it.
    return komorebi::runGame(
        platform, [setup] { return std::make_unique<komorebi::stageEditor>(setup); }, {},
        komorebi::language::japanese, "Susume! Komorebi stage editor");
}
