// SPDX-License-Identifier: MIT
// The stage editor: a scene that shows a stage with the game's own pictures,
// paints its cells and switch lines, plays it with the game's rules and
// saves it in the game's own files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "play/fwSequence.h"
#include "resource/stageFiles.h"

namespace komorebi {

class stageEditor : public fwSequence {
public:
    // Opens stage N of the working directory's data. A missing or broken
    // stage opens as an empty one with the reason shown; nothing is
    // written until the designer saves.
    explicit stageEditor(int stageNumber);
    ~stageEditor() override;
    void update() override;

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
