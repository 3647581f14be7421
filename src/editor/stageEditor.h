// SPDX-License-Identifier: MIT
// The stage editor: a scene that shows a stage with the game's own pictures,
// paints its cells and switch lines, plays it with the game's rules, asks the
// solver about it and saves it in the game's own files.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/solverRunner.h"
#include "editor/stageDocument.h"
#include "framework/fwSequence.h"

namespace komorebi {

// Keeps a cleared play's input script as stage N's replay (with the digest of
// the saved stage files); returns the message for the designer.
using replayKeeper = std::function<std::string(int stage, const std::string& inputScript)>;

struct editorSetup {
    int stage = 0;
    // Where saves go when the pack's own folder is not the designer's to
    // change (the installed game's): the player's own pack folder, made and
    // filled with a copy of the pack on the first save. Empty: the pack's own folder.
    std::string ownPackFolder;
    std::string ownPackName;  // its name for --pack
    bool solver = false;  // V asks the solver
    solverLimits limits;
    replayKeeper keepReplay;  // R keeps a cleared play; none: it says it cannot
};

class stageEditor : public fwSequence {
public:
    // Opens stage N of the current pack. A missing or broken stage opens as
    // an empty one with the reason shown; nothing is written until the
    // designer saves.
    explicit stageEditor(editorSetup setup);
    explicit stageEditor(int stage);
    ~stageEditor() override;
    void update() override;
    // With unsaved changes the first close only warns; the next one quits.
    bool holdsClose() override;

    // What the editor holds now, for tests and the simulator.
    const stageDocument& document() const;
    bool playing() const;
    // The last message shown to the designer.
    const std::string& message() const;

private:
    struct state;
    std::unique_ptr<state> state_;
};

}  // namespace komorebi
