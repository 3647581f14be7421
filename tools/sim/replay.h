// SPDX-License-Identifier: MIT
// Replays: input scripts with a header naming the stage and a digest of its
// files, verified headlessly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace komorebi::sim {

inline constexpr int wholeGame = -1;
inline constexpr int unknownStage = -2;  // a replay whose header was never read

struct replayHeader {
    int stage = wholeGame;  // stage number, or wholeGame for a run from the program's start
    std::string digest;     // hex digest of the stage files the replay was recorded on
    std::string pack = "text";  // the pack's folder under data/; only other packs write "# pack:"
};

// Digest of the current pack's map_N and gimmick_N under root (all its
// stages for wholeGame). Throws std::string naming the file when one is missing or
// cannot be read as the game reads it.
std::string stageDigest(const std::string& root, int stage);

// Reads "# stage: N|game", "# digest: HEX" and, for a pack other than the
// main game, "# pack: NAME" from the script's comments.
// Throws std::string when they are missing or malformed.
replayHeader parseReplayHeader(const std::string& script);
std::string replayHeaderText(const replayHeader& header);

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
