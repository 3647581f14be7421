// SPDX-License-Identifier: MIT
// The rules alone, as the solver uses them: copying a stage in play, and
// stepping it frame after frame with nobody clicking.
//   komorebi-rules-bench [--root DIR] [google benchmark options]
// Each stage is read from DIR (default: the source tree) once, then:
//   copy/N   a copy of stage N in play, 1,500 frames in (items: copies)
//   steps/N  frames stepped from the stage's start until she fails or
//            clears it, again and again (items: frames)
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "solveCommand.h"

namespace {

using komorebi::frameInput;
using komorebi::stageInPlay;

std::string root = KOMOREBI_SOURCE_DIR;

std::vector<stageInPlay>& stages() {
    static std::vector<stageInPlay> loaded = [] {
        std::vector<stageInPlay> all;
        for (int n = 0; n <= 8; ++n) all.push_back(komorebi::sim::loadStageForSolving(root, n));
        return all;
    }();
    return loaded;
}

// The stage some way in, with objects moving: what a search copies.
stageInPlay midStage(int n) {
    stageInPlay play = stages()[static_cast<std::size_t>(n)];
    const frameInput idle;
    for (int frame = 0; frame < 1500 && !play.her.failing; ++frame) play.step(idle);
    return play;
}

void copyStage(benchmark::State& state) {
    const stageInPlay original = midStage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        stageInPlay copy = original;
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void stepStage(benchmark::State& state) {
    const stageInPlay start = stages()[static_cast<std::size_t>(state.range(0))];
    const frameInput idle;
    std::int64_t frames = 0;
    stageInPlay play = start;
    for (auto _ : state) {
        const komorebi::frameOutcome outcome = play.step(idle);
        ++frames;
        if (outcome.cleared || play.her.failing) play = start;
    }
    state.SetItemsProcessed(frames);
}

}  // namespace

BENCHMARK(copyStage)->Name("copy")->DenseRange(0, 8);
BENCHMARK(stepStage)->Name("steps")->DenseRange(0, 8);

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc) {
            root = argv[++i];
            continue;
        }
        rest.push_back(argv[i]);
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
