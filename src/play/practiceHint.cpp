// SPDX-License-Identifier: MIT
#include "play/practiceHint.h"

#include <chrono>
#include <exception>
#include <functional>
#include <system_error>

#include "solver/solver.h"

namespace komorebi {

hintBudget& hintBudgetInUse() {
    static hintBudget budget;
    return budget;
}

practiceHint::~practiceHint() {
    stopping_ = true;
    if (worker_.joinable()) worker_.join();
}

void practiceHint::ask(const stageInPlay& now, int framesPlayed, const hintBudget& budget) {
    if (state_ == status::thinking) return;
    if (worker_.joinable()) worker_.join();
    state_ = status::thinking;
    askedAt_ = framesPlayed;
    done_ = false;
    stopping_ = false;
    std::function<void()> search = [this, now, budget] {
        const auto started = std::chrono::steady_clock::now();
        sim::solverOptions options;
        options.maxBlocks = maxPlacedObjects * 100;  // any plan: the hint does not tighten it
        options.threads = 1;
        options.stateLimit = budget.states;
        options.seconds = budget.seconds > 0.0 ? budget.seconds : 1e9;
        options.visitedCap = budget.remembered;
        found_ = false;
        foundExhausted_ = false;
        try {
            const sim::solverResult result = sim::solveStage(now, options, [this] { return stopping_.load(); }, {});
            found_ = result.verdict == sim::solverVerdict::solved && !result.plan.empty();
            foundExhausted_ = result.verdict == sim::solverVerdict::exhausted;
            if (found_) {
                foundFrame_ = result.plan.front().frame;
                foundColumn_ = result.plan.front().column;
                foundRow_ = result.plan.front().row;
                foundRamp_ = result.plan.front().ramp;
            }
            foundStates_ = result.progress.states;
        } catch (const std::exception&) {
            found_ = false;
        }
        foundSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        done_ = true;
    };
    try {
        worker_ = std::thread(search);
    } catch (const std::system_error&) {
        // No threads here (the browser's build): search in this frame, within the same budget.
        search();
        take();
        return;
    }
    if (budget.waitInFrame) {
        worker_.join();
        take();
    }
}

void practiceHint::poll() {
    if (state_ != status::thinking || !done_) return;
    worker_.join();
    take();
}

void practiceHint::take() {
    state_ = found_ ? status::planned : status::noPlan;
    exhausted = foundExhausted_;
    // The plan's frame 1 is the first frame stepped after the question.
    releaseAfter = askedAt_ + foundFrame_;
    column = foundColumn_;
    row = foundRow_;
    ramp = foundRamp_;
    statesUsed = foundStates_;
    seconds = foundSeconds_;
}

void practiceHint::reset() {
    stopping_ = true;
    if (worker_.joinable()) worker_.join();
    state_ = status::idle;
}

void practiceHint::passed(int framesPlayed) {
    if (state_ == status::planned && framesPlayed >= releaseAfter) state_ = status::idle;
}

}  // namespace komorebi
