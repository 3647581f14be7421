// SPDX-License-Identifier: MIT
// Replays: input scripts with a header naming the stage and a digest of its
// files, verified headlessly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resource/replayHeader.h"

namespace komorebi::sim {

// The last frame that carries an input event (0 when none).
int lastInputFrame(const std::string& script);

enum class verdict { passed, failed, undetermined, stageChanged, error, interrupted };

struct replayOutcome {
    std::string name;
    verdict result = verdict::error;
    int stage = unknownStage;
    std::string detail;
};

replayOutcome verifyReplay(const std::string& root, const std::string& replayPath);

// Runs every *.replay in dir against the current pack (a replay of another
// pack is an ERROR row); prints a row per replay, the total and the
// stages no passing replay covers. Returns the process exit status (128 +
// the signal when SIGINT or SIGTERM stopped it).
int verifyDirectory(const std::string& root, const std::string& dir, int stageCount);

}  // namespace komorebi::sim
