// SPDX-License-Identifier: MIT
#include "simRun.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/frameLoop.h"
#include "app/sceneFlow.h"
#include "app/stateLine.h"
#include "editor/stageEditor.h"
#include "app/editorReplays.h"
#include "play/gameEvents.h"
#include "game/stageInPlay.h"
#include "game/player.h"
#include "platform/fatalError.h"
#include "platform/headless/headlessPlatform.h"
#include "platform/files/outputFile.h"
#include "platform/stopSignal.h"
#include "platform/headless/traceFormat.h"
#include "play/gameMainSequence.h"
#include "resource/playerFiles.h"
#include "resource/stageRecords.h"
#include "play/practiceHint.h"
#include "scene/ending.h"

namespace komorebi::sim {

namespace {

// Turns the scene seen on each callback, plus the pending game event, into runResult fields and
// stop requests, and optionally writes a state line. It holds references to locals of runHeadless,
// so it must not outlive that call.
class stateObserver {
public:
    stateObserver(outputFile& out, runResult& result, headlessPlatform& platform, const runOptions& options)
        : result_(result), platform_(platform), options_(options), out_(out) {}

    void operator()(const fwSequence* scene) {
        const gameEvent event = takeGameEvent();
        const int frame = platform_.frame();
        result_.lastFrame = frame;
        const auto* play = dynamic_cast<const gameMainSequence*>(scene);
        const auto* end = dynamic_cast<const ending*>(scene);
        if (event == gameEvent::cleared) {
            result_.cleared = true;
            ++result_.clears;
        }
        // The gameplay scene is the only source of a failure cause; a failure seen under another
        // scene keeps the previous cause.
        if (event == gameEvent::failed || event == gameEvent::gameOver) {
            ++result_.failures;
            result_.lastFailureFrame = frame;
            if (play != nullptr) result_.lastFailureCause = heroAnimKey(play->context().heroine->anim);
        }
        if (event == gameEvent::gameOver) result_.gameOver = true;
        if (end != nullptr) result_.reachedEnding = true;
        // titleAfterEnding is set on the first non-null scene after the ending that is neither the
        // ending nor gameplay.
        if (result_.reachedEnding && end == nullptr && play == nullptr && scene != nullptr) result_.titleAfterEnding = true;
        if (options_.stopAtFirstClear && result_.cleared) platform_.requestClose();
        if (options_.stopAtEnding && result_.titleAfterEnding) platform_.requestClose();
        // A stage run also ends at game over, since no clear can follow it.
        if (options_.stopAtFirstClear && result_.gameOver) platform_.requestClose();
        // This is updated on every gameplay callback, so it holds the last stage that was seen in
        // play.
        if (play != nullptr) result_.stageAtEnd = play->context().stageNumber;
        // The state file is optional; the result fields above are gathered whether or not it is
        // open.
        if (!out_.isOpen()) return;
        const std::string line = stateLine(scene, frame, event);
        if (line.empty()) return;
        out_.write(line);
        // After a failed write, the rest of the run would produce output that cannot be kept, so
        // the run is ended.
        if (!out_.good()) platform_.requestClose();  // nothing more can be kept
    }

private:
    runResult& result_;
    headlessPlatform& platform_;
    const runOptions& options_;
    outputFile& out_;
};

// Commits a finished output, or keeps an interrupted one beside it as FILE.partial.
void finishOutput(outputFile& out, int signal, runResult& result) {
    // An output that was never opened has nothing to keep or commit.
    if (!out.isOpen()) return;
    if (signal != 0) {
        const std::string partial = out.target() + ".partial";
        // The partial path is listed only when keepAs succeeds.
        if (out.keepAs(partial)) result.partialFiles.push_back(partial);
        return;
    }
    if (!out.commit()) result.problems.push_back(out.error());
}

}  // namespace

runResult runHeadless(const runOptions& options) {
    runResult result;
    // Outputs first: a target that cannot be written is found before the run, not after it.
    outputFile traceOut;
    outputFile stateOut;
    if (!options.tracePath.empty() && !traceOut.open(options.tracePath)) throw fatalError(traceOut.error());
    if (!options.statePath.empty() && !stateOut.open(options.statePath)) throw fatalError(stateOut.error());

    headlessPlatform::options platformOptions;
    // Drawing happens only when screenshots are requested, so plain runs skip rendering.
    platformOptions.render = !options.shots.empty();
    platformOptions.everyFrame = false;
    platformOptions.trace = !options.tracePath.empty();
    headlessPlatform platform(platformOptions);
    platform.setScript(parseInputScript(options.inputText));
    for (const auto& [frame, path] : options.shots) platform.addShot(frame, path);
    // A negative frames value leaves the run without a limit.
    if (options.frames >= 0) platform.setFrameLimit(options.frames);
    // The trace goes to disk line by line as it is made.
    if (traceOut.isOpen()) {
        // The sink captures traceOut and platform by reference; both live until runHeadless
        // returns, after the run has ended.
        platform.setTraceSink([&traceOut, &platform](const std::string& line) {
            traceOut.write(line);
            traceOut.write("\n", 1);
            if (!traceOut.good()) platform.requestClose();
        });
    }

    {
        // Back in the old folder however the run ends: verify goes on with the next replay.
        struct folderGuard {
            // The working folder is restored on normal exit and on exceptions. The error is
            // ignored because a destructor must not throw.
            std::filesystem::path old = std::filesystem::current_path();
            ~folderGuard() {
                std::error_code ignored;
                std::filesystem::current_path(old, ignored);
            }
        } guard;
        // userDir is made absolute before the move into root, so a relative path resolves against
        // the caller's folder.
        const std::string userDir =
            options.userDir.empty() ? std::string() : std::filesystem::absolute(options.userDir).string();
        std::filesystem::current_path(options.root);
        // The result is discarded before the run, so an event left pending by an earlier run in
        // the same process is not counted in this one.
        takeGameEvent();
        stateObserver observer(stateOut, result, platform, options);
        firstScene first;
        // editStage takes priority over stage. With neither set, first is left
        // default-constructed.
        if (options.editStage) {
            const int stage = options.stage;
            first = [stage] {
                editorSetup setup;
                setup.stage = stage;
                setup.solver = true;
                setup.keepReplay = editorReplayKeeper();
                return std::make_unique<stageEditor>(std::move(setup));
            };
        } else if (options.stage >= 0) {
            const int stage = options.stage;
            const bool drawn = options.drawStage;
            first = [stage, drawn] { return makePlayThroughAt(stage, drawn); };
        }
        // Made before the folder changes: a relative user folder is the caller's.
        progressStore progressFile(userDir);
        settingsStore settingsFile(userDir);
        recordStore recordFile(userDir);
        const hintBudget gameBudget = hintBudgetInUse();
        // The run uses a fixed state budget instead of the game's own, while keeping the game's
        // remembered value.
        hintBudgetInUse() = hintBudget{static_cast<std::uint64_t>(options.hintStates), 0.0, gameBudget.remembered, true};
        // With an empty userDir, the stores are constructed but never loaded or installed, and no
        // player packs are installed.
        if (!userDir.empty()) {
            progressFile.load();
            settingsFile.load();
            recordFile.load();
            setPlayerStores(&progressFile, &settingsFile);
            setRecordStore(&recordFile);
            installPlayerPacks((std::filesystem::path(userDir) / "packs").string());
        }
        // This guard is declared after the stores, so it is destroyed first: the global pointers
        // are cleared before the store objects die. It resets the hint budget to a
        // default-constructed one, not to gameBudget.
        struct storesGuard {
            ~storesGuard() {
                setPlayerStores(nullptr, nullptr);
                setRecordStore(nullptr);
                installPlayerPacks("");
                hintBudgetInUse() = hintBudget{};
            }
        } stores;
        result.exitCode = runGame(platform, first, [&observer](const fwSequence* scene) { observer(scene); },
                                  options.edition);
    }
    result.interruptedBy = stopSignalReceived();

    // The trace ends with a line of the form "FRAME exit CODE", for example "5400 exit 0".
    if (traceOut.isOpen()) traceOut.write(std::to_string(platform.frame()) + " exit " + std::to_string(result.exitCode) + '\n');
    // A run that lost any of its output replaces none of the files it was to write.
    if (!traceOut.good() || !stateOut.good() || !platform.shotError().empty()) {
        for (outputFile* out : {&traceOut, &stateOut}) {
            if (!out->good()) result.problems.push_back(out->error());
            out->abandon();
        }
    }
    finishOutput(traceOut, result.interruptedBy, result);
    finishOutput(stateOut, result.interruptedBy, result);
    if (!platform.shotError().empty()) result.problems.push_back(platform.shotError());
    // Missing shots are reported only for a complete run. For example, a shot at frame 9000 in a
    // run that ended at frame 6000 gives a "cannot write" problem.
    if (result.interruptedBy == 0 && platform.shotError().empty()) {
        for (const auto& [frame, path] : options.shots) {
            if (platform.shotsWritten().count(frame) == 0)
                result.problems.push_back("cannot write " + path + ": the run ended at frame " +
                                          std::to_string(platform.frame()) + ", before frame " + std::to_string(frame));
        }
    }
    return result;
}

}  // namespace komorebi::sim
