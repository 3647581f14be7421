// SPDX-License-Identifier: MIT
// One headless run of the game, as komorebi-sim performs it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/text/language.h"

namespace komorebi::sim {

struct runOptions {
    std::string root = ".";
    int frames = -1;  // stop after this frame at the latest; -1: no limit
    std::string inputText;  // input script
    std::string tracePath;
    std::string statePath;
    std::map<int, std::string> shots;  // frame -> PNG path
    int stage = -1;  // start directly in this stage; -1: from the logo
    bool drawStage = true;  // with a stage: false plays it without drawing it
    bool stopAtFirstClear = false;  // end the run after the frame that clears a stage
    bool stopAtEnding = false;      // end the run once the ending has handed over to the title
    language edition = language::japanese;  // never the locale: runs are the same everywhere
    bool editStage = false;         // open the stage in the editor instead of playing it
    // The player's progress and settings are read from and written to this folder;
    // empty (the default): none are read or written, so runs never depend on the machine.
    std::string userDir;
    // A practice hint's budget in frames stepped; no clock, so every run answers alike.
    int hintStates = 3'000'000;
};

struct runResult {
    int exitCode = 0;
    int lastFrame = 0;
    // What a replay check needs, without reading the state file back.
    bool cleared = false;     // some stage was cleared
    bool reachedEnding = false;
    bool titleAfterEnding = false;
    int clears = 0;
    int failures = 0;
    bool gameOver = false;
    int lastFailureFrame = 0;
    std::string lastFailureCause;
    int stageAtEnd = -1;
    int interruptedBy = 0;  // SIGINT or SIGTERM that stopped the run, 0 when none
    std::vector<std::string> problems;      // outputs that could not be written ("cannot write FILE: ...")
    std::vector<std::string> partialFiles;  // what an interrupted run kept, beside its targets
};

// Runs until the program ends, the frame limit or a stop signal. Paths in
// options are used as given (make them absolute before calling when root is
// not "."). Throws std::string when an output cannot be opened, before the run.
runResult runHeadless(const runOptions& options);

}  // namespace komorebi::sim
