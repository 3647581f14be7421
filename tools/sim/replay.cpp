// SPDX-License-Identifier: MIT
#include "replay.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/files/fileCheck.h"
#include "platform/stopSignal.h"
#include "platform/fatalError.h"
#include "resource/stageList.h"
#include "simRun.h"

namespace komorebi::sim {

namespace fs = std::filesystem;

namespace {

// The verifying run gets this many frames after the last scripted input, so a stage cleared some
// time after the final click still counts. For example, a last input at frame 1200 gives a frame
// limit of 11200.
constexpr int settleFrames = 10000;

const char* verdictName(verdict result) {
    switch (result) {
    case verdict::passed: return "PASSED";
    case verdict::failed: return "FAILED";
    case verdict::undetermined: return "UNDETERMINED";
    case verdict::stageChanged: return "STAGE CHANGED";
    case verdict::error: return "ERROR";
    case verdict::interrupted: return "INTERRUPTED";
    }
    // Reached only for a value outside the listed enumerators, which then prints as an ERROR row.
    return "ERROR";
}

}  // namespace

// Each line has its text from '#' onward dropped, and its leading integer, if any, is taken as the
// frame. Lines that do not start with a number are skipped. The frame is capped at one billion
// before it is narrowed to int, so adding settleFrames cannot overflow. For example, "30 ...", "#
// 99" and "12 ..." give 30. Since the result starts at 0, negative frames never lower it.
int lastInputFrame(const std::string& script) {
    int last = 0;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        long long frame = 0;
        if (words >> frame) last = std::max(last, static_cast<int>(std::min<long long>(frame, 1000000000LL)));
    }
    return last;
}

// The outcome starts as verdict::error, so each early return that only fills in detail becomes an
// ERROR row. The checks run in order (readable, header, pack, stage in pack, digest) before any
// game is run.
replayOutcome verifyReplay(const std::string& root, const std::string& replayPath) {
    replayOutcome outcome;
    outcome.name = fs::path(replayPath).filename().string();
    std::string script;
    std::string problem;
    if (!readCheckedFile(replayPath, scriptFileLimit, script, problem)) {
        outcome.detail = "cannot read the file: " + problem;
        return outcome;
    }
    replayHeader header;
    std::string digest;
    if (!parseReplayHeader(script, header, problem)) {
        outcome.detail = problem;
        return outcome;
    }
    // The stage is recorded before the pack check, so even a rejected row can show which stage it
    // was for.
    outcome.stage = header.stage;
    if (header.pack != stages::current().id) {
        outcome.detail = "recorded for pack '" + header.pack + "', verifying pack '" + stages::current().id + "' (use --pack)";
        return outcome;
    }
    if (header.stage != wholeGame && header.stage >= stages::count()) {
        outcome.detail = "stage " + std::to_string(header.stage) + " is not in pack '" + stages::current().id + "'";
        return outcome;
    }
    if (!stageDigest(root, header.stage, digest, problem)) {
        outcome.detail = problem;
        return outcome;
    }
    // A digest mismatch gets its own verdict rather than ERROR: the replay is well formed, but it
    // was recorded on stage files that differ from the current ones.
    if (header.digest != digest) {
        outcome.result = verdict::stageChanged;
        outcome.detail = "recorded on other stage files";
        return outcome;
    }
    runOptions options;
    options.root = root;
    options.inputText = script;
    // A whole-game replay starts from the logo (-1) and runs until the title follows the ending. A
    // stage replay stops at its first clear or at game over.
    options.stage = header.stage == wholeGame ? -1 : header.stage;
    options.frames = lastInputFrame(script) + settleFrames;
    options.stopAtFirstClear = header.stage != wholeGame;
    options.stopAtEnding = header.stage == wholeGame;
    runResult result;
    try {
        result = runHeadless(options);
    } catch (const std::exception& problem) {
        outcome.detail = problem.what();
        return outcome;
    }
    // The signal check comes before the exit status, so a stopped run reads INTERRUPTED, not
    // ERROR.
    if (result.interruptedBy != 0) {
        outcome.result = verdict::interrupted;
        outcome.detail = "stopped by a signal at frame " + std::to_string(result.lastFrame);
        return outcome;
    }
    if (result.exitCode != 0) {
        outcome.detail = "the game ended with status " + std::to_string(result.exitCode);
        return outcome;
    }
    // A stage passes when it was cleared without a game over; failures before the clear still pass
    // and are only counted in the detail. The whole game passes once the title has followed the
    // ending.
    const bool passed = header.stage == wholeGame ? result.titleAfterEnding : (result.cleared && !result.gameOver);
    if (passed) {
        outcome.result = verdict::passed;
        outcome.detail = "frame " + std::to_string(result.lastFrame) + ", " + std::to_string(result.failures) + " failures";
    } else if (result.gameOver) {
        outcome.result = verdict::failed;
        outcome.detail = "game over at frame " + std::to_string(result.lastFailureFrame) + " (" + result.lastFailureCause + ")";
    } else if (result.failures > 0 && header.stage != wholeGame) {
        outcome.result = verdict::failed;
        outcome.detail = "last failure at frame " + std::to_string(result.lastFailureFrame) + " (" +
                         result.lastFailureCause + ")";
    } else {
        outcome.result = verdict::undetermined;
        outcome.detail = "no clear by frame " + std::to_string(result.lastFrame);
    }
    return outcome;
}

// Replays run one at a time in sorted path order, and each result is printed as soon as it is
// known.
int verifyDirectory(const std::string& root, const std::string& dir, int stageCount) {
    // Every entry named *.replay gets a verdict, whatever it is: a FIFO or a dangling link is an ERROR row.
    std::vector<fs::path> files;
    std::error_code error;
    // The error_code overloads report an unreadable directory, or a failure partway through
    // listing it, as exit status 2 instead of throwing.
    fs::directory_iterator entries(dir, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        if (entries->path().extension() == ".replay") files.push_back(entries->path());
    }
    if (error) {
        std::fprintf(stderr, "komorebi-sim: cannot read %s: %s\n", dir.c_str(), error.message().c_str());
        return 2;
    }
    std::sort(files.begin(), files.end());
    int passed = 0;
    int failed = 0;
    std::set<int> covered;
    for (const auto& file : files) {
        // The signal is checked before each replay, so a signal that arrives between replays stops
        // the loop before the next one starts.
        if (stopSignalReceived() != 0) break;
        const replayOutcome outcome = verifyReplay(root, file.string());
        const std::string stage = outcome.stage == wholeGame     ? "game"
                                  : outcome.stage == unknownStage ? "-"
                                                                  : "stage " + std::to_string(outcome.stage);
        // A replay's name and what is quoted from it reach the terminal escaped: no file sends it control codes.
        std::printf("%-14s %-28s %-8s %s\n", verdictName(outcome.result), escapedText(outcome.name).c_str(),
                    stage.c_str(), escapedText(outcome.detail).c_str());
        // Each row is flushed as it is made, so it shows at once even when standard output is a
        // pipe.
        std::fflush(stdout);
        // An interrupted replay counts as neither passed nor failed.
        if (outcome.result == verdict::interrupted) break;
        if (outcome.result == verdict::passed) {
            ++passed;
            if (outcome.stage == wholeGame) {
                // A passing whole-game replay covers every stage from 0 to stageCount - 1.
                for (int n = 0; n < stageCount; ++n) covered.insert(n);
            } else {
                covered.insert(outcome.stage);
            }
        } else {
            ++failed;
        }
    }
    if (const int signal = stopSignalReceived(); signal != 0) {
        std::printf("verify: stopped by a signal after %d of %zu replays: %d passed, %d failed\n", passed + failed,
                    files.size(), passed, failed);
        // For example, SIGINT (2) gives exit status 130.
        return 128 + signal;
    }
    std::string uncovered;
    for (int n = 0; n < stageCount; ++n) {
        if (covered.count(n) == 0) uncovered += (uncovered.empty() ? "" : " ") + std::to_string(n);
    }
    if (!uncovered.empty()) std::printf("stages without a passing replay: %s\n", uncovered.c_str());
    std::printf("verify: %d passed, %d failed\n", passed, failed);
    // Exit status 0 needs no failures, every stage covered and at least one pass, so an empty
    // directory gives 1.
    return failed == 0 && uncovered.empty() && passed > 0 ? 0 : 1;
}

}  // namespace komorebi::sim
