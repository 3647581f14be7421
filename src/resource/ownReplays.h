// SPDX-License-Identifier: MIT
// The player's own replays: the best practice clear of each stage, kept as
// FOLDER/replays/PACK/stageN.replay in the format of the shipped replays (so
// komorebi-sim verify checks them), with two more comment lines, "# blocks: B"
// and "# frames: T", that say which clear is better. Written through the
// checked writer under a lock on the folder; a file that does not read as a
// replay is set aside as a broken player file is, never deleted.
#pragma once

#include <string>

#include "resource/replayHeader.h"

namespace komorebi {

struct ownClear {
    int blocks = 0;
    int frames = 0;  // frames of play, 60 a second
};

struct keptReplay {
    enum class state { none, good, broken };
    state what = state::none;
    std::string why;     // broken: what is wrong with it
    bool leftAlone = false;  // broken, and no file (a folder, a FIFO): never set aside nor written over
    std::string digest;  // good: the stage files it was recorded on
    ownClear clear;      // good
    std::string script;  // good: the whole file
};

std::string ownReplayPath(const std::string& folder, const std::string& packKey, int stage);

// What is kept at path for stage; none when nothing is there.
keptReplay readKeptReplay(const std::string& path, int stage);

// Whether a clear on the stage files of `digest` takes the place of what is
// kept: nothing or a broken file kept, a replay of other stage files, fewer
// blocks, or as few blocks in less time.
bool replacesKept(const keptReplay& kept, const std::string& digest, const ownClear& clear);

enum class keepResult { kept, notBetter, notWritten };

// Keeps script (the input, from the stage's first frame) as the stage's
// replay when it betters what is kept. notWritten, with the reason in
// problem, when it could not be: what was kept stays as it was.
keepResult keepOwnReplay(const std::string& folder, const std::string& packKey, const sim::replayHeader& header,
                         const ownClear& clear, const std::string& script, std::string& problem);

}  // namespace komorebi
