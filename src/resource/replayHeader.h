// SPDX-License-Identifier: MIT
// A replay's header: which stage (or the whole game) and pack it was recorded
// on, and a digest of the stage files, so a changed stage is told apart from a
// failed replay.
#pragma once

#include <string>

namespace komorebi::sim {

inline constexpr int wholeGame = -1;
inline constexpr int unknownStage = -2;  // a replay whose header was never read

struct replayHeader {
    int stage = wholeGame;  // stage number, or wholeGame for a run from the program's start
    std::string digest;     // hex digest of the stage files the replay was recorded on
    std::string pack = "text";  // the pack's folder under data/; only other packs write "# pack:"
};

// Digest of the current pack's map_N and gimmick_N under root (all its
// stages for wholeGame). False, with problem naming the file, when one is
// missing or cannot be read as the game reads it.
bool stageDigest(const std::string& root, int stage, std::string& digest, std::string& problem);

// Reads "# stage: N|game", "# digest: HEX" and, for a pack other than the
// main game, "# pack: NAME" from the script's comments. False, with problem
// saying why, when they are missing or malformed.
bool parseReplayHeader(const std::string& script, replayHeader& header, std::string& problem);
std::string replayHeaderText(const replayHeader& header);

}  // namespace komorebi::sim
