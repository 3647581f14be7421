// SPDX-License-Identifier: MIT
// Headless logic throughput: the stage solutions (replays/stageN.replay)
// played on the headless backend without drawing and without trace, frame by
// frame as the frame loop runs them (pacing on the virtual clock included),
// from the first gameplay frame to the clear. The busy bench stage is played
// too, with a block dropped every 40 frames.
//
//   komorebi-logic-bench [google benchmark flags]
//       frames per second of each stage (Google Benchmark).
//   komorebi-logic-bench --callgrind [--only NAME]
//       plays each stage once; under valgrind --tool=callgrind
//       --instr-atstart=no --collect-atstart=no only the frames are counted,
//       one dump per stage ("Client Request: NAME"). Prints "frames NAME N".
#include <benchmark/benchmark.h>
#include <unistd.h>
#ifdef KOMOREBI_CALLGRIND
#include <valgrind/callgrind.h>
#else
// Built without valgrind's header: the mode still plays every stage, but
// callgrind cannot tell the frames apart (bench/run.sh needs valgrind anyway).
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name) static_cast<void>(name)
#endif

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/framePacer.h"
#include "app/sceneFlow.h"
#include "benchSupport.h"
#include "play/gameEvents.h"
#include "platform/fatalError.h"
#include "platform/platformAccess.h"
#include "play/gameMainSequence.h"

namespace {

using namespace komorebi;
using namespace komorebi::bench;
namespace fs = std::filesystem;

constexpr int busyFrames = 3000;
// A solution that no longer clears its stage gives up here.
constexpr int clearLimit = 20000;

struct stageCase {
    std::string name;  // stageN or busy
    std::string root;  // working directory of the run
    int stage = 0;
    std::multimap<int, inputEvent> script;
    int frameLimit = 0;  // 0: until the clear
};

int playUntilClear(const stageCase& which);

// One prepared run: platform and play-through built, nothing played yet.
class preparedRun {
public:
    explicit preparedRun(const stageCase& which) : which_(which), platform_(options()) {
        if (chdir(which.root.c_str()) != 0) throw fatalError(std::string("cannot enter ") + which.root);
        platform_.setScript(which.script);
        setPlatform(&platform_);
        platform_.initialise();
        takeGameEvent();
        installSceneFlow();
        scene_ = makePlayThroughAt(which.stage);
    }
    ~preparedRun() {
        scene_.reset();
        platform_.shutDown();
    }

    // Plays until the stage is cleared (or the frame limit); returns the frames played.
    int play() {
        int frames = 0;
        while (true) {
            if (platform_.processMessages() != 0) break;
            if (platform_.clearScreen() != 0) break;
            if (scene_->exitRequested) break;
            fps_.pace();
            scene_->update();
            if (std::unique_ptr<fwSequence> next = scene_->takeNext()) scene_ = std::move(next);
            platform_.present();
            ++frames;
            if (which_.frameLimit == 0) {
                if (takeGameEvent() == gameEvent::cleared) break;
                if (frames >= clearLimit) return 0;
            } else if (frames >= which_.frameLimit) {
                break;
            }
        }
        return frames;
    }

private:
    static headlessPlatform::options options() {
        headlessPlatform::options result;
        result.render = false;
        result.trace = false;
        return result;
    }

    const stageCase& which_;
    headlessPlatform platform_;
    std::unique_ptr<fwSequence> scene_;
    framePacer fps_;
};

int playUntilClear(const stageCase& which) {
    preparedRun run(which);
    return run.play();
}

std::vector<stageCase> findCases(const std::string& busyRoot) {
    std::vector<stageCase> cases;
    const std::string root = sourceRoot();
    for (int n = 0; n <= 8; ++n) {
        const fs::path path = fs::path(root) / "replays" / ("stage" + std::to_string(n) + ".replay");
        if (!fs::exists(path)) continue;
        stageCase one;
        one.name = "stage" + std::to_string(n);
        one.root = root;
        one.stage = n;
        one.script = parseInputScript(readWhole(path.string()));
        one.frameLimit = playUntilClear(one) - 1;
        if (one.frameLimit < 1) {
            std::fprintf(stderr, "logic bench: %s does not clear its stage; left out\n", one.name.c_str());
            continue;
        }
        cases.push_back(std::move(one));
    }
    stageCase busy;
    busy.name = "busy";
    busy.root = busyRoot;
    busy.stage = 0;
    busy.script = busyStageClicks(busyFrames);
    busy.frameLimit = busyFrames;
    cases.push_back(std::move(busy));
    return cases;
}

void playStage(benchmark::State& state, const stageCase* which) {
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            preparedRun run(*which);
            state.ResumeTiming();
            frames += run.play();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

int callgrindRun(const std::vector<stageCase>& cases, const std::string& only) {
#ifndef KOMOREBI_CALLGRIND
    std::fprintf(stderr, "logic bench: built without valgrind/callgrind.h, so nothing marks the frames\n");
#endif
    for (const stageCase& which : cases) {
        if (!only.empty() && which.name != only) continue;
        preparedRun run(which);
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_TOGGLE_COLLECT;
        const int frames = run.play();
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT(which.name.c_str());
        std::printf("frames %s %d\n", which.name.c_str(), frames);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        benchRoot busyRoot;
        const std::vector<stageCase> cases = findCases(busyRoot.path());
        bool callgrind = false;
        std::string only;
        std::vector<char*> rest{argv[0]};
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], "--callgrind") == 0)
                callgrind = true;
            else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
                only = argv[++i];
            else
                rest.push_back(argv[i]);
        }
        int status = 0;
        if (callgrind) {
            status = callgrindRun(cases, only);
        } else {
            for (const stageCase& which : cases) {
                if (!only.empty() && which.name != only) continue;
                benchmark::RegisterBenchmark(which.name.c_str(), playStage, &which)->Unit(benchmark::kMillisecond);
            }
            int restCount = static_cast<int>(rest.size());
            benchmark::Initialize(&restCount, rest.data());
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
        if (chdir("/") != 0) return 1;
        return status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "logic bench: %s\n", error.what());
        return 1;
    }
}
