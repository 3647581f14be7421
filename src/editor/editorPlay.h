// SPDX-License-Identifier: MIT
// The stage being edited, played with the game's rules, pictures and music:
// from the start sign (its input kept as a replay's script), from a cell, or
// along a list of clicks such as the solver's plan.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/stageDocument.h"
#include "game/stageInPlay.h"
#include "platform/input/inputRecorder.h"
#include "platform/input/mouseLatch.h"
#include "play/stageSounds.h"
#include "resource/imageTable.h"
#include "view/background.h"
#include "view/stageView.h"

namespace komorebi {

// A click the play makes itself: the button goes up in gameplay frame `frame` (from 1).
struct scriptedClick {
    int frame = 0;
    frameInput input;
};

class editorPlay {
public:
    explicit editorPlay(const imageTable& images);
    ~editorPlay();
    editorPlay(const editorPlay&) = delete;
    editorPlay& operator=(const editorPlay&) = delete;

    // From the start sign, its input recorded; or from the cell (column, row).
    void start(const stageDocument& stage, background& scenery, bool fromCell, int column, int row);
    // From the start sign, the clicks played instead of the pointer; script is
    // the same clicks as a replay's input.
    void startClicks(const stageDocument& stage, background& scenery, std::vector<scriptedClick> clicks,
                     std::string script);

    enum class ending { none, cleared, failed };
    // One frame: the mouse (or the clicks), the rules, the picture with the message under it.
    ending frame(background& scenery, const std::string& message);
    void stop(background& scenery);

    bool playing() const { return playing_; }
    int frames() const { return frames_; }
    int fromColumn() const { return fromColumn_; }  // -1: from the start sign
    int herColumn() const;
    // The input of a play from the start sign as a replay holds it; empty for a play from a cell.
    const std::string& script() const { return scripted_ ? script_ : recorded_.text(); }

private:
    void begin(const stageDocument& stage, background& scenery);

    std::unique_ptr<stageView> view_;
    stageInPlay play_;
    stageSounds sounds_;  // the game's cues while a stage is tried
    int stage_ = 0;
    int music_ = -1;
    bool playing_ = false;
    int frames_ = 0;
    int fromColumn_ = -1;
    mouseButtonLatch mouseLatch_;
    bool recording_ = false;
    std::vector<scriptedClick> clicks_;
    bool scripted_ = false;
    std::size_t nextClick_ = 0;
    std::string script_;  // the clicks' script, when scripted
    inputRecorder recorded_;
};

}  // namespace komorebi
