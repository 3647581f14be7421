// SPDX-License-Identifier: MIT
// The stage editor: a scene that shows a stage with the game's own pictures,
// paints its cells and switch lines, plays it with the game's rules and
// saves it in the game's own files.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/stageInPlay.h"
#include "framework/fwSequence.h"
#include "resource/stageFiles.h"

namespace komorebi {

// A solver's answer in the editor's terms: a click lets a button go in
// gameplay frame `frame` (the first frame is 1) with the pointer at (mouseX, mouseY).
struct solverClick {
    int frame = 0;
    int mouseX = 0;
    int mouseY = 0;
    bool ramp = false;  // right button; left places a square
};
struct solverAnswer {
    bool solved = false;
    bool exhausted = false;  // not solved, and no plan exists
    int blocks = 0;
    bool fewest = false;  // no plan places fewer blocks
    std::vector<solverClick> plan;
};
// Searches a plan that clears the stage as entered; stop() true ends it early.
// The editor runs it on a thread of its own; programs without a solver pass none.
using stageSolver = std::function<solverAnswer(const stageInPlay& start, const std::function<bool()>& stop)>;
// Keeps a cleared play's input script as stage N's replay (with the digest of
// the saved stage files); returns the message for the designer.
using replayKeeper = std::function<std::string(int stage, const std::string& inputScript)>;

class stageEditor : public fwSequence {
public:
    // Opens stage N of the working directory's data. A missing or broken
    // stage opens as an empty one with the reason shown; nothing is
    // written until the designer saves.
    explicit stageEditor(int stageNumber, stageSolver solver = {}, replayKeeper keepReplay = {});
    ~stageEditor() override;
    void update() override;
    // With unsaved changes the first close only warns; the next one quits.
    bool holdsClose() override;

    // What the editor holds now, for tests and the simulator.
    const stageGrid& grid() const;
    const std::vector<switchLine>& switchLines() const;
    bool unsaved() const;
    bool playing() const;
    // The stage check's findings for what saving would write.
    const std::vector<std::string>& problems() const;
    // The last message shown to the designer.
    const std::string& message() const;

private:
    struct state;
    std::unique_ptr<state> state_;
};

}  // namespace komorebi
