// SPDX-License-Identifier: MIT
// komorebi-edit: the stage editor in a window of its own.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/frameLoop.h"
#include "editor/stageEditor.h"
#include "app/editorSolver.h"
#include "platform/sdl/sdlPlatform.h"
#include "resource/stageList.h"

namespace {

constexpr const char* usage =
    "Usage: komorebi-edit [--root DIR] [--pack NAME] [--stage N] [--help] [--version]\n"
    "The stage editor of Susume! Komorebi: paints a stage's cells and switch\n"
    "lines, plays it with the game's rules and saves the pack's map_N and\n"
    "gimmick_N in the game's own format.\n"
    "  --root DIR  the folder that holds data/ (default: the working directory,\n"
    "              else the installed game, which is read-only)\n"
    "  --pack NAME the pack of the stage: main (data/text, the default) or\n"
    "              bonus (data/bonus), or any folder under data/ with a 'pack' file\n"
    "  --stage N   the stage to open, 0 to the pack's last (default 0)\n"
    "  --help      print this help and exit\n"
    "  --version   print the version and exit\n";

int usageError(const std::string& problem) {
    std::fprintf(stderr, "komorebi-edit: %s\n%s", problem.c_str(), usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root;
    int stage = 0;
    std::string packName = "main";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::puts("komorebi-edit " KOMOREBI_VERSION);
            return 0;
        }
        if ((arg == "--root" || arg == "--stage" || arg == "--pack") && i + 1 >= argc)
            return usageError(arg + " needs a value");
        if (arg == "--root") {
            root = argv[++i];
        } else if (arg == "--pack") {
            packName = argv[++i];
        } else if (arg == "--stage") {
            const std::string value = argv[++i];
            char* end = nullptr;
            const long number = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || number < 0 || number > 999)
                return usageError("--stage takes a stage number, not '" + value + "'");
            stage = static_cast<int>(number);
        } else {
            return usageError("unknown argument '" + arg + "'");
        }
    }
    std::error_code error;
    if (!root.empty()) {
        if (!std::filesystem::is_directory(root, error) || chdir(root.c_str()) != 0)
            return usageError("no such directory: " + root);
    } else if (!std::filesystem::is_directory("data", error)) {
#ifdef KOMOREBI_INSTALLED_DATA
        if (std::filesystem::is_directory(std::filesystem::path(KOMOREBI_INSTALLED_DATA) / "data", error) &&
            chdir(KOMOREBI_INSTALLED_DATA) != 0)
            return usageError(std::string("cannot use ") + KOMOREBI_INSTALLED_DATA);
#endif
    }
    try {
        komorebi::stages::usePack(komorebi::stages::loadPack(".", packName));
    } catch (const std::exception& problem) {
        return usageError("--pack " + packName + ": " + problem.what());
    }
    if (stage > komorebi::stages::last())
        return usageError("--stage takes 0 to " + std::to_string(komorebi::stages::last()) + ", not " +
                          std::to_string(stage));
    komorebi::sdlPlatform platform;
    // Its own title, so that the window list tells the editor from a game beside it.
    return komorebi::runGame(
        platform,
        [stage] {
            return std::make_unique<komorebi::stageEditor>(stage, komorebi::sim::editorSolver(),
                                                           komorebi::sim::editorReplayKeeper());
        },
        {}, komorebi::language::japanese, "Susume! Komorebi stage editor");
}
