// SPDX-License-Identifier: MIT
// すすめ！コモレビ
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/frameLoop.h"
#include "platform/language.h"
#include "platform/sdlPlatform.h"
#include "resource/stageList.h"

namespace {

constexpr const char* usage =
    "Usage: komorebi [--lang ja|en] [--help] [--version]\n"
    "       komorebi [--lang ja|en] [--pack NAME]\n"
    "Susume! Komorebi, a side-scrolling puzzle game. It opens its window and\n"
    "reads data/ from the working directory, or its installed copy when there\n"
    "is none.\n"
    "  --lang ja|en  play the Japanese or the English edition (default: from\n"
    "                LC_ALL, LC_MESSAGES or LANG; Japanese for ja*, else English)\n"
    "  --pack NAME   the stages the start item plays: main (the default) or\n"
    "                bonus, or any folder under data/ with a 'pack' file\n"
    "  --help        print this help and exit\n"
    "  --version     print the version and exit\n";

// Data is read from "data" in the working directory; an installed game
// without one there runs from its installed data instead.
void chooseDataDirectory() {
    std::error_code error;
    if (std::filesystem::is_directory("data", error)) return;
#ifdef KOMOREBI_INSTALLED_DATA
    if (std::filesystem::is_directory(std::filesystem::path(KOMOREBI_INSTALLED_DATA) / "data", error)) {
        if (chdir(KOMOREBI_INSTALLED_DATA) != 0) return;
    }
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before anything starts, so that they work without a display.
    bool help = false;
    bool version = false;
    komorebi::language edition = komorebi::languageFromEnvironment();
    const char* packName = "main";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lang") == 0) {
            const auto chosen = i + 1 < argc ? komorebi::parseLanguage(argv[++i]) : std::nullopt;
            if (!chosen) {
                std::fprintf(stderr, "komorebi: --lang takes ja or en\n%s", usage);
                return 2;
            }
            edition = *chosen;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            help = true;
        } else if (std::strcmp(argv[i], "--pack") == 0) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "komorebi: --pack needs a name\n%s", usage);
                return 2;
            }
            packName = argv[++i];
        } else if (std::strcmp(argv[i], "--version") == 0) {
            version = true;
        } else {
            std::fprintf(stderr, "komorebi: unknown argument '%s'\n%s", argv[i], usage);
            return 2;
        }
    }
    if (help) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (version) {
        std::puts("komorebi " KOMOREBI_VERSION);
        return 0;
    }
    chooseDataDirectory();
    // Read before the window opens: a pack that cannot be played is a plain error.
    try {
        komorebi::stages::usePack(komorebi::stages::loadPack(".", packName));
    } catch (const std::exception& problem) {
        std::fprintf(stderr, "komorebi: --pack %s: %s\n%s", packName, problem.what(), usage);
        return 2;
    }
    komorebi::sdlPlatform platform;
    return komorebi::runGame(platform, {}, {}, edition);
}
