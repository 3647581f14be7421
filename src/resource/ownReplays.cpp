// SPDX-License-Identifier: MIT
#include "resource/ownReplays.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <sstream>

#include "platform/files/fileCheck.h"
#include "platform/files/outputFile.h"
#include "resource/keyedFile.h"

namespace komorebi {

namespace fs = std::filesystem;

namespace {

// A replay longer than a day of play is no clear anyone kept.
constexpr int framesLimit = 60 * 60 * 60 * 24;

// The number after "# KEY:" in the replay's comments, or -1.
int commentNumber(const std::string& script, const std::string& key) {
    // Only the first line that starts with the prefix is read, and one space after the colon is
    // skipped: "# frames: 3600" and "# frames:3600" both give 3600, while "# frames: 36s" gives
    // -1.
    std::istringstream lines(script);
    const std::string prefix = "# " + key + ":";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix, 0) != 0) continue;
        const std::string value = line.substr(prefix.size() + (line.size() > prefix.size() && line[prefix.size()] == ' ' ? 1 : 0));
        // At most nine digits, so stoi always fits an int and never throws.
        if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos) return -1;
        return std::stoi(value);
    }
    return -1;
}

}  // namespace

std::string ownReplayPath(const std::string& folder, const std::string& packKey, int stage) {
    return (fs::path(folder) / "replays" / packKey / ("stage" + std::to_string(stage) + ".replay")).string();
}

keptReplay readKeptReplay(const std::string& path, int stage) {
    keptReplay kept;
    struct stat info {};
    // lstat does not follow links, so a dangling link counts as something there and goes on to be
    // judged broken; so does any failure other than ENOENT.
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) return kept;
    kept.what = keptReplay::state::broken;
    // stat follows a link, so a link to a regular file is read through; a folder, FIFO or other
    // non-file is left alone.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        kept.why = "is not a regular file";
        kept.leftAlone = true;
        return kept;
    }
    std::string problem;
    if (!readCheckedFile(path, scriptFileLimit, kept.script, problem)) {
        kept.why = "cannot be read (" + problem + ")";
        return kept;
    }
    sim::replayHeader header;
    if (!sim::parseReplayHeader(kept.script, header, problem)) {
        kept.why = "is not a replay (" + problem + ")";
        return kept;
    }
    const int blocks = commentNumber(kept.script, "blocks");
    const int frames = commentNumber(kept.script, "frames");
    // framesLimit is 60*60*60*24 = 5,184,000, a day at 60 frames a second; a zero-frame clear or a
    // file kept for another stage counts as broken.
    if (header.stage != stage || blocks < 0 || blocks > 999 || frames < 1 || frames > framesLimit) {
        kept.why = "is not a replay of this stage's clear";
        return kept;
    }
    kept.what = keptReplay::state::good;
    kept.digest = header.digest;
    kept.clear = {blocks, frames};
    return kept;
}

bool replacesKept(const keptReplay& kept, const std::string& digest, const ownClear& clear) {
    // Fewer blocks wins first, then fewer frames, and a tie keeps what is kept: against 5 blocks
    // in 900 frames, 5 in 850 replaces it, 4 in 2000 replaces it, 5 in 900 does not.
    if (kept.what != keptReplay::state::good || kept.digest != digest) return true;
    if (clear.blocks != kept.clear.blocks) return clear.blocks < kept.clear.blocks;
    return clear.frames < kept.clear.frames;
}

keepResult keepOwnReplay(const std::string& folder, const std::string& packKey, const sim::replayHeader& header,
                         const ownClear& clear, const std::string& script, std::string& problem) {
    const std::string path = ownReplayPath(folder, packKey, header.stage);
    std::error_code error;
    // The folder must exist before it can be locked and before the file is written in it.
    fs::create_directories(fs::path(path).parent_path(), error);
    if (error) {
        problem = "cannot make " + fs::path(path).parent_path().string() + ": " + error.message();
        return keepResult::notWritten;
    }
    keepResult result = keepResult::notBetter;
    // Another running game may keep a clear of the same stage meanwhile: the better one stays.
    withFolderLocked(fs::path(path).parent_path().string(), [&] {
        // Read inside the lock, so the comparison is with what is on disk now, not with what this
        // game saw earlier.
        const keptReplay kept = readKeptReplay(path, header.stage);
        if (!replacesKept(kept, header.digest, clear)) return;
        // A left-alone file is always broken, and a broken one always replaces, so every
        // left-alone case reaches this check.
        if (kept.leftAlone) {
            problem = path + " " + kept.why + "; it is left as it is";
            result = keepResult::notWritten;
            return;
        }
        if (kept.what == keptReplay::state::broken && !setAsideFile(path, kept.why)) {
            problem = path + " " + kept.why + " and could not be set aside";
            result = keepResult::notWritten;
            return;
        }
        const std::string text = sim::replayHeaderText(header) + "# blocks: " + std::to_string(clear.blocks) +
                                 "\n# frames: " + std::to_string(clear.frames) + "\n" + script;
        // An empty problem means the write went through.
        problem = writeWholeFile(path, text);
        result = problem.empty() ? keepResult::kept : keepResult::notWritten;
    });
    return result;
}

}  // namespace komorebi
