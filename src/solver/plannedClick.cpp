// SPDX-License-Identifier: MIT
// A plan's clicks as input: played on the rules, as the script lines of a
// replay, and as the pointer over a cell.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/input/inputScript.h"
#include "solver/runEnd.h"
#include "platform/screen.h"
#include "solver/solver.h"

namespace komorebi::sim {

namespace {

// The fields runEndsAt fills in.
struct runResult {
    bool cleared = false;
    int endFrame = 0;
    heroAnim cause = heroAnim::walk;
};

}  // namespace

// Clicks must be in frame order, at most one per frame: a click is played only when the frame
// equals its own, and the rest wait behind it.
planRun playPlan(const stageInPlay& start, const std::vector<plannedClick>& plan, const solverOptions& options) {
    stageInPlay state = start;
    runResult result;
    auto click = plan.begin();
    for (int frame = 1; frame <= options.horizon; ++frame) {
        frameInput input;
        if (click != plan.end() && click->frame == frame) {
            // A cell off screen cannot be clicked.
            if (click->column < state.viewLeft / cellSize || click->column > (state.viewLeft + screenWidth - 1) / cellSize)
                return {false, frame};
            int mouseX = 0;
            int mouseY = 0;
            input = clickInputAt(state, click->column, click->row, click->ramp, mouseX, mouseY);
            ++click;
        }
        const frameOutcome outcome = state.step(input);
        if (runEndsAt(outcome, state, frame, result)) return {result.cleared, frame};
        // A passed sign (with untilSign) or reaching goalFrame counts as reached, before any
        // clear.
        if ((options.untilSign && outcome.checkpoint) || (options.goalFrame > 0 && frame >= options.goalFrame))
            return {true, frame};
    }
    // Running out of the horizon counts as not reached.
    return {false, options.horizon};
}

std::vector<plannedClick> forAHand(const stageInPlay& start, std::vector<plannedClick> plan,
                                   const solverOptions& options) {
    // Greedy: each click is dropped when the plan still reaches without it; after a drop, i stays
    // put because the next click has moved into slot i.
    for (std::size_t i = 0; i < plan.size();) {
        std::vector<plannedClick> fewer = plan;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
        if (playPlan(start, fewer, options).reached) {
            plan = std::move(fewer);
        } else {
            ++i;
        }
    }
    // A hand needs time to point: a first click sooner than firstClickFrom goes
    // to the soonest frame from there (every sixth) that still gets as far.
    if (plan.empty() || plan.front().frame >= options.firstClickFrom) return plan;
    // Example: firstClickFrom 30, second click at 100, minGap 20: frames 30, 36, up to 78 are
    // tried. A lone click at 10 is tried up to 130.
    const int latest = plan.size() > 1 ? plan[1].frame - options.minGap : plan.front().frame + options.firstClickFrom * 4;
    for (int frame = options.firstClickFrom; frame <= latest; frame += 6) {
        std::vector<plannedClick> later = plan;
        later.front().frame = frame;
        if (playPlan(start, later, options).reached) return later;
    }
    return plan;
}

std::string planScript(const std::vector<plannedClick>& plan) {
    inputScriptWriter script;
    for (const plannedClick& click : plan) {
        const int button = click.ramp ? mouseRight : mouseLeft;
        // Move, press, then release on the click's frame, where clickInputAt puts the release the
        // rules see.
        script.mouse(click.frame - clickMoveLead, click.mouseX, click.mouseY);
        script.press(click.frame - clickPressLead, button);
        script.release(click.frame, button);
    }
    return script.text();
}

frameInput clickInputAt(const stageInPlay& at, int column, int row, bool ramp, int& mouseX, int& mouseY) {
    // The x is the middle of the cell's visible part, clipped to the screen edges; y has no view
    // offset, as rows do not scroll.
    const int left = std::max(0, cellSize * column - at.viewLeft);
    const int right = std::min(screenWidth - 1, cellSize * column + cellSize - 1 - at.viewLeft);
    mouseX = (left + right) / 2;
    mouseY = cellSize * row + cellSize / 2;
    frameInput input;
    input.mouseX = mouseX;
    input.mouseY = mouseY;
    input.releasedLeft = !ramp;
    input.releasedRight = ramp;
    return input;
}

}  // namespace komorebi::sim
