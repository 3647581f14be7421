// SPDX-License-Identifier: MIT
// A top-level scene: logo, title, a play-through or the ending.
#pragma once

#include <memory>

namespace komorebi {

// What a scene can hand over to.
// bonusPlayThrough: a play-through of the bonus pack, chosen on the title.
// continuePlay: a play-through from the stage the player's progress reached.
// stageSelect: every pack's stages reached, to practise one.
// practice: the stage chosenPractice() names, in the current pack, without lives.
enum class sceneCode { logo, title, playThrough, bonusPlayThrough, ending, quit, continuePlay, stageSelect, practice };

class fwSequence;

// Builds the scene a code names (null for quit). The game's one builder is
// app/sceneFlow's; it is installed before any scene runs.
using sceneBuilder = std::unique_ptr<fwSequence> (*)(sceneCode code);
void setSceneBuilder(sceneBuilder builder);

class fwSequence {
public:
    virtual ~fwSequence() = default;
    // One frame of logic and drawing.
    virtual void update() = 0;
    // Whether a close of the window waits: a scene holding unsaved work asks first.
    virtual bool holdsClose() { return false; }
    // Whether a held fast-forward key may run this scene's frames unseen (gameplay only).
    virtual bool fastForwardable() const { return false; }
    // The scene that takes over once this frame is presented, if the last
    // update asked for one; the caller owns it.
    std::unique_ptr<fwSequence> takeNext() { return std::move(next_); }

    bool exitRequested = false;

protected:
    // Asks for the scene after this one. It is built at once, at this point of
    // the frame (its pictures load before what is left of this frame is drawn);
    // quit ends the game after this frame instead.
    void request(sceneCode code);
    // Makes next the scene that takes over after this frame.
    void handOver(std::unique_ptr<fwSequence> next) { next_ = std::move(next); }

private:
    std::unique_ptr<fwSequence> next_;
};

}  // namespace komorebi
