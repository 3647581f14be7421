// SPDX-License-Identifier: MIT
// The game's command line: one table of options, read before anything starts
// so that --help and --version work without a display.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/text/language.h"

namespace komorebi {

struct commandLine {
    bool help = false;
    bool version = false;
    std::optional<bool> fullscreen;  // --fullscreen / --window; unset: as remembered
    bool mute = false;
    std::string dataDirectory;  // --data DIR; empty: the installed or source-tree data
    bool resetProgress = false;
    std::optional<language> lang;  // --lang ja|en
    std::string pack = "main";     // --pack NAME: the stages the start item plays
};

struct commandLineResult {
    commandLine options;
    std::string error;  // empty when the command line was understood
};

commandLineResult parseCommandLine(const std::vector<std::string>& arguments);  // without the program name

// The usage text, in Japanese or English.
std::string usageText(language which);

}  // namespace komorebi
