// SPDX-License-Identifier: MIT
#include "play/practiceHint.h"

#include <chrono>
#include <exception>
#include <functional>
#include <system_error>

namespace komorebi {

namespace {

// The search never offers a click sooner than this many frames after the
// question: the time to move the pointer there.
constexpr int soonestClick = sim::clickMoveLead + 1;
// A click the plan has sooner is moved to this frame (two seconds) when it can wait.
constexpr int handLead = 120;

}  // namespace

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
    if (answerFromEarlierPlan(now, framesPlayed)) return;
    state_ = status::thinking;
    askedAt_ = framesPlayed;
    planAskedAt_ = -1;  // the earlier plan's root is given up for this one
    planRoot_ = now;
    done_ = false;
    stopping_ = false;
    std::function<void()> search = [this, budget] {
        const auto started = std::chrono::steady_clock::now();
        sim::solverOptions options;
        options.maxBlocks = maxPlacedObjects * 100;  // any plan: the hint does not tighten it
        options.threads = 1;
        options.stateLimit = budget.states;
        options.seconds = budget.seconds > 0.0 ? budget.seconds : 1e9;
        options.visitedCap = budget.remembered;
        options.untilSign = budget.toSign;
        options.pastFailure = budget.pastFailure;
        options.dropNeedless = true;
        options.firstClickFrom = handLead;
        verdict_ = sim::solverVerdict::timeLimit;
        plan_.clear();
        foundStates_ = 0;
        try {
            sim::solverResult result = sim::solveStage(planRoot_, options, [this] { return stopping_.load(); }, {});
            verdict_ = result.verdict;
            plan_ = std::move(result.plan);
            foundStates_ = result.progress.states;
        } catch (const std::exception&) {
            verdict_ = sim::solverVerdict::timeLimit;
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
    const bool solved = verdict_ == sim::solverVerdict::solved;
    exhausted = verdict_ == sim::solverVerdict::exhausted;
    statesUsed = foundStates_;
    seconds = foundSeconds_;
    fromEarlierPlan = false;
    if (!solved || plan_.empty()) {
        state_ = solved ? status::noneNeeded : status::noPlan;
        planAskedAt_ = -1;
        return;
    }
    state_ = status::planned;
    // The plan's frame 1 is the first frame stepped after the question.
    const sim::plannedClick& next = plan_.front();
    releaseAfter = askedAt_ + next.frame;
    column = next.column;
    row = next.row;
    ramp = next.ramp;
    planAskedAt_ = askedAt_;
    lastPlan_ = plan_;
}

// The last plan, played from where it was asked to now: when it arrives at
// exactly this stage and still has a click in time, that click is the answer.
bool practiceHint::answerFromEarlierPlan(const stageInPlay& now, int framesPlayed) {
    if (planAskedAt_ < 0 || framesPlayed < planAskedAt_) return false;
    const int since = framesPlayed - planAskedAt_;
    const sim::plannedClick* next = nullptr;
    for (const sim::plannedClick& click : lastPlan_) {
        if (click.frame > since) {
            next = &click;
            break;
        }
    }
    if (next == nullptr || next->frame - since < soonestClick) return false;
    stageInPlay played = planRoot_;
    auto click = lastPlan_.begin();
    for (int frame = 1; frame <= since; ++frame) {
        frameInput input;
        if (click != lastPlan_.end() && click->frame == frame) {
            int mouseX = 0;
            int mouseY = 0;
            input = sim::clickInputAt(played, click->column, click->row, click->ramp, mouseX, mouseY);
            ++click;
        }
        played.step(input);
    }
    if (played.hash() != now.hash()) return false;
    state_ = status::planned;
    releaseAfter = planAskedAt_ + next->frame;
    column = next->column;
    row = next->row;
    ramp = next->ramp;
    exhausted = false;
    fromEarlierPlan = true;
    statesUsed = static_cast<std::uint64_t>(since);
    seconds = 0.0;
    return true;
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
