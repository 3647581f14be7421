// SPDX-License-Identifier: MIT
#include "solveCommand.h"

#include <cstdio>
#include <filesystem>

#include "platform/fatalError.h"
#include "platform/files/outputFile.h"
#include "platform/headless/headlessPlatform.h"
#include "platform/platformAccess.h"
#include "platform/stopSignal.h"
#include "replay.h"
#include "resource/stageList.h"
#include "resource/stageFiles.h"

namespace komorebi::sim {

namespace {

namespace fs = std::filesystem;

// The stage is started with this many lives before searching.
constexpr int startingLives = 3;

// Where a plan goes (--out): opened, and the stage's digest taken, before the
// search, so that a target that cannot be written is known at once and a
// stage changed during a long search makes a replay that says so.
class planOutput {
public:
    // False after a line on standard error when the target cannot be written.
    bool open(const std::string& root, int stage, const std::string& path) {
        // With no path, the header is never filled in and out_ never opens, so write later does
        // nothing and returns true.
        if (path.empty()) return true;
        header_.stage = stage;
        header_.pack = stages::current().id;
        // A stage that cannot be digested throws instead of returning false, unlike a target that
        // cannot be written.
        if (std::string problem; !stageDigest(root, stage, header_.digest, problem)) throw fatalError(problem);
        if (out_.open(path)) return true;
        std::fprintf(stderr, "komorebi-sim: %s\n", out_.error().c_str());
        return false;
    }
    // False after a line on standard error when it could not be written.
    bool write(const std::vector<plannedClick>& plan) {
        if (!out_.isOpen()) return true;
        // The header comes first, then the plan as an input script, giving the same layout that
        // verifyReplay reads.
        out_.write(replayHeaderText(header_) + planScript(plan));
        if (out_.commit()) return true;
        std::fprintf(stderr, "komorebi-sim: %s\n", out_.error().c_str());
        return false;
    }

private:
    replayHeader header_;
    outputFile out_;
};

}  // namespace

// A non-rendering headless platform is installed globally only while the stage files are read. It
// is cleared, and the folder restored, on both the normal and the throwing path, before the local
// platform goes out of scope.
stageInPlay loadStageForSolving(const std::string& root, int stage) {
    headlessPlatform::options opts;
    opts.render = false;
    headlessPlatform reader(opts);
    reader.initialise();
    setPlatform(&reader);
    const fs::path oldDir = fs::current_path();
    stageInPlay play;
    try {
        fs::current_path(root);
        const stageGrid grid = readStageGrid(stage);
        const int columns = static_cast<int>(grid.front().size());
        // The switch lines are read with the grid's dimensions, with the width taken from the
        // first row.
        const std::vector<switchLine> lines = readSwitchLines(stage, columns, static_cast<int>(grid.size()));
        play.start(grid, lines, startingLives);
    } catch (...) {
        fs::current_path(oldDir);
        setPlatform(nullptr);
        throw;
    }
    fs::current_path(oldDir);
    setPlatform(nullptr);
    return play;
}

int runSolve(const solveRequest& request) {
    // The stage is loaded before the output opens, so an unreadable stage throws before any target
    // is touched.
    const stageInPlay start = loadStageForSolving(request.root, request.stage);
    planOutput out;
    if (!out.open(request.root, request.stage, request.outPath)) return 2;
    auto report = [](const solverProgress& p) {
        // A zero elapsed time gives a rate of 0 instead of dividing by zero. The rate is printed
        // in millions of states per second.
        const double perSecond = p.seconds > 0.0 ? static_cast<double>(p.states) / p.seconds : 0.0;
        std::fprintf(stderr, "solve: %.0f s, %llu states (%.2f M/s), %llu plans, reached frame %d, best %s\n",
                     p.seconds, static_cast<unsigned long long>(p.states), perSecond / 1e6,
                     static_cast<unsigned long long>(p.nodes), p.depthFrames,
                     p.bestBlocks < 0 ? "none" : (std::to_string(p.bestBlocks) + " blocks").c_str());
    };
    // Ctrl-C or SIGTERM ends the search with what it has.
    const solverResult result = solveStage(start, request.options, [] { return stopSignalReceived() != 0; }, report);
    // A final report gives the progress at the moment the search ended, including when it was
    // stopped by a signal.
    report(result.progress);

    if (result.verdict != solverVerdict::solved) {
        std::printf("%s\n", result.verdict == solverVerdict::exhausted ? "NO SOLUTION (exhausted)"
                                                                         : "NO SOLUTION FOUND (time limit)");
        return result.verdict == solverVerdict::exhausted ? 1 : 3;
    }
    std::printf("SOLVED blocks %d clicks %zu frames %d\n", result.blocks, result.plan.size(), result.frames);
    // With no block limit set, the solver's block count is printed with a note saying whether it
    // was proved minimal.
    if (request.options.maxBlocks < 0) {
        std::printf("fewest blocks: %d (%s)\n", result.blocks, result.minimumProved ? "proved" : "best found");
    }
    // The verdict is flushed before the replay is written, so it appears even if the write then
    // fails.
    std::fflush(stdout);
    // A found solution still exits with 2 when its replay cannot be written.
    return out.write(result.plan) ? 0 : 2;
}

int runDrill(const drillRequest& request) {
    const stageInPlay start = loadStageForSolving(request.root, request.stage);
    planOutput out;
    if (!out.open(request.root, request.stage, request.outPath)) return 2;
    const drillResult result = drillStage(start, request.options, [] { return stopSignalReceived() != 0; });
    // The clicks are printed whatever the verdict, so a stuck or timed-out drill still shows how
    // far it got.
    for (const plannedClick& click : result.plan) {
        std::printf("at %d %s %d %d\n", click.frame, click.ramp ? "triangle" : "square", click.column,
                    click.row);
    }
    if (result.verdict == drillVerdict::timeLimit) {
        std::printf("TIME LIMIT after %zu clicks\n", result.plan.size());
        return 3;
    }
    if (result.verdict == drillVerdict::stuck) {
        std::printf("STUCK at column %d row %d frame %d (%s) after %zu clicks\n", result.column, result.row,
                    result.frames, heroAnimName(result.cause), result.plan.size());
        return 1;
    }
    std::printf("SOLVED clicks %zu frames %d\n", result.plan.size(), result.frames);
    std::fflush(stdout);
    // Only a drill that clears the stage reaches the replay write.
    return out.write(result.plan) ? 0 : 2;
}

}  // namespace komorebi::sim
