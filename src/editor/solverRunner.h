// SPDX-License-Identifier: MIT
// The stage solver on a thread of its own, so that the editor stays smooth
// while it searches.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "editor/editorPlay.h"
#include "editor/stageDocument.h"

namespace komorebi {

// When a search gives up: after so many seconds, or after stepping so many
// frames of play (0: no such bound), whichever comes first.
struct solverLimits {
    double seconds = 60.0;
    std::uint64_t states = 0;
};

struct solverAnswer {
    bool solved = false;
    bool exhausted = false;  // not solved, and no plan exists
    int blocks = 0;
    bool fewest = false;  // no plan places fewer blocks
    std::vector<scriptedClick> clicks;
    std::string script;  // the clicks as a replay's input
    std::string stageText;  // stageDocument::text() of the stage it answers
};

class solverRunner {
public:
    explicit solverRunner(solverLimits limits) : limits_(limits) {}
    ~solverRunner();
    solverRunner(const solverRunner&) = delete;
    solverRunner& operator=(const solverRunner&) = delete;

    // Searches the stage as it is entered, in the background.
    void start(const stageDocument& stage);
    // Asks the search to end early; its best plan so far is the answer.
    void stop() { stopping_ = true; }
    bool busy() const { return worker_.joinable(); }
    // True once, when a search has ended; answer() is then its result.
    bool finished();
    const solverAnswer& answer() const { return answer_; }
    bool answered() const { return answered_; }

private:
    solverLimits limits_;
    std::thread worker_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> done_{false};
    solverAnswer found_;  // written by the worker until done_
    solverAnswer answer_;
    bool answered_ = false;
};

}  // namespace komorebi
