// SPDX-License-Identifier: MIT
#include "editor/solverRunner.h"

#include <exception>
#include <utility>

#include "solver/solver.h"

namespace komorebi {

namespace {
// The number of lives the entered stage starts with for the search.
constexpr int playLives = 3;
}

solverRunner::~solverRunner() {
    // With no thread there is nothing to wait for; otherwise the search is asked to stop and
    // joined, since the worker holds this.
    if (!worker_.joinable()) return;
    stopping_ = true;
    worker_.join();
}

void solverRunner::start(const stageDocument& stage) {
    // Only one search runs at a time: while a thread is joinable, even one that has ended but not
    // been collected by finished(), start does nothing.
    if (worker_.joinable()) return;
    stageInPlay entered;
    entered.start(stage.grid(), stage.lines(), playLives);
    stopping_ = false;
    done_ = false;
    answered_ = false;
    found_ = solverAnswer{};
    found_.stageText = stage.text();
    // entered is captured by copy, so the worker does not read the document while the editor
    // changes it; found_ belongs to the worker until done_ is set.
    worker_ = std::thread([this, entered] {
        sim::solverOptions options;
        options.seconds = limits_.seconds;
        options.stateLimit = limits_.states;
        options.threads = 1;
        try {
            const sim::solverResult result = sim::solveStage(entered, options, [this] { return stopping_.load(); }, {});
            found_.solved = result.verdict == sim::solverVerdict::solved;
            // Exhausted is reported only when the verdict says so and no plan came back.
            found_.exhausted = result.verdict == sim::solverVerdict::exhausted && result.plan.empty();
            found_.blocks = result.blocks;
            found_.fewest = result.minimumProved;
            for (const sim::plannedClick& click : result.plan)
                found_.clicks.push_back(scriptedClick{click.frame, frameInput{click.mouseX, click.mouseY, !click.ramp, click.ramp}});
            found_.script = sim::planScript(result.plan);
        } catch (const std::exception&) {
            found_.solved = false;
        }
        // Set last, so that finished() sees a complete found_.
        done_ = true;
    });
}

bool solverRunner::finished() {
    // False while no thread exists or the worker is still running; the join below returns at once
    // because the worker has ended.
    if (!worker_.joinable() || !done_) return false;
    worker_.join();
    answer_ = std::move(found_);
    answered_ = true;
    return true;
}

}  // namespace komorebi
