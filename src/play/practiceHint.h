// SPDX-License-Identifier: MIT
// The practice hint: the solver, on a thread of its own, looks for a plan
// from where she stands; its next click is shown as a ghost cell with the
// time left to make it. The search is bounded by frames stepped (and, in the
// game, by seconds), so the same position and budget give the same answer.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "game/stageInPlay.h"
#include "solver/solver.h"

namespace komorebi {

struct hintBudget {
    std::uint64_t states = 3'000'000;  // frames stepped at most
    double seconds = 2.0;              // 0: no clock (the simulator: the answer is the budget's alone)
    std::size_t remembered = 500'000;  // positions kept for merging duplicates: the memory bound
    bool waitInFrame = false;          // answer in the frame that asked (the simulator: every run alike)
    // A hint needs only the next click: a plan that gets her past the next
    // centre sign, or this many frames past where she would fail (0: only
    // the sign), is enough, and found far sooner than one to the end.
    bool toSign = true;
    int pastFailure = 150;
};

// The budget hints are given; the game's unless the simulator installs its own.
hintBudget& hintBudgetInUse();

class practiceHint {
public:
    // noneNeeded: she clears the stage (or reaches the goal) without another click.
    enum class status { idle, thinking, planned, noPlan, noneNeeded };

    practiceHint() = default;
    ~practiceHint();
    practiceHint(const practiceHint&) = delete;
    practiceHint& operator=(const practiceHint&) = delete;

    // Asks for a plan from `now`, the stage before the frame after `framesPlayed` frames.
    // Answered at once when an earlier plan still holds from here.
    void ask(const stageInPlay& now, int framesPlayed, const hintBudget& budget);
    // Takes the answer once the search has ended.
    void poll();
    // Stops a search (its thread joined before this returns) and forgets the
    // hint shown: a new attempt, or the player no longer wants it.
    void reset();
    // Drops the hint once the frame of its click has gone by.
    void passed(int framesPlayed);

    status state() const { return state_; }
    // The next click: released at the end of frame `releaseAfter` of the attempt's count.
    int releaseAfter = 0;
    int column = 0;
    int row = 0;
    bool ramp = false;
    bool exhausted = false;  // no plan: proved none exists (not merely out of budget)
    bool fromEarlierPlan = false;  // answered from the plan of an earlier question, with no search
    std::uint64_t statesUsed = 0;
    double seconds = 0.0;  // how long the search took

private:
    void take();
    bool answerFromEarlierPlan(const stageInPlay& now, int framesPlayed);

    std::thread worker_;
    std::atomic<bool> done_{false};
    std::atomic<bool> stopping_{false};
    status state_ = status::idle;
    // Written by the worker until done_.
    sim::solverVerdict verdict_ = sim::solverVerdict::timeLimit;
    std::vector<sim::plannedClick> plan_;
    std::uint64_t foundStates_ = 0;
    double foundSeconds_ = 0.0;
    int askedAt_ = 0;
    // The last plan found, from the position it was asked at: a later question
    // on the same path (the click made as shown, or the same spot again) needs
    // no new search.
    stageInPlay planRoot_;
    int planAskedAt_ = -1;
    std::vector<sim::plannedClick> lastPlan_;
};

}  // namespace komorebi
