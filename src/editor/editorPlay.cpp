// SPDX-License-Identifier: MIT
#include "editor/editorPlay.h"

#include <utility>

#include "editor/editorView.h"
#include "platform/platformAccess.h"
#include "resource/dataNames.h"
#include "resource/stageList.h"

namespace komorebi {

namespace {
// Every try of the stage, from the sign or from a cell, starts with this many lives.
constexpr int playLives = 3;
// The volume given to the stage music each time it is loaded.
constexpr int musicVolume = 50;
}  // namespace

// The view is built once from the images and serves every play this object makes.
editorPlay::editorPlay(const imageTable& images) : view_(std::make_unique<stageView>(images)) {}

// music_ is -1 until begin loads a track, so nothing is freed for an editor that never played.
editorPlay::~editorPlay() {
    if (music_ != -1) plat().deleteSound(music_);
}

// Setup shared by every start path; it runs after play_ has been started and clears everything a
// previous play left. The track follows the stage's forest: the tense music in the second forest,
// the calm music otherwise.
void editorPlay::begin(const stageDocument& stage, background& scenery) {
    stage_ = stage.stage();
    scenery.setStage(stage_);
    const bool secondForest = stages::forestOf(stage_) == stages::forest::second;
    const std::string musicPath = std::string(names::soundDir) + (secondForest ? names::tenseMusic : names::calmMusic);
    // The previous play's track is freed before loading, so repeated plays do not pile up sounds;
    // on the first call music_ is still -1.
    plat().deleteSound(music_);
    music_ = plat().loadSound(musicPath);
    // When loading fails the handle stays -1 and the play goes on without music.
    if (music_ != -1) {
        plat().setSoundVolume(musicVolume, music_);
        plat().playSound(music_, soundMode::loop, true);
    }
    frames_ = 0;
    scripted_ = false;
    clicks_.clear();
    nextClick_ = 0;
    script_.clear();
    recorded_ = inputRecorder{};
    mouseLatch_ = {};
    // Primes the latch with the buttons held right now, so the first frame's releases are measured
    // against them and not against an empty latch.
    static_cast<void>(latchMouseButtons(mouseLatch_, plat().getMouseButtons()));
    playing_ = true;
}

// play_ is reset before either start so nothing carries over; only a play from the sign records,
// so a play from a cell leaves the recorder empty and script() returns empty text.
void editorPlay::start(const stageDocument& stage, background& scenery, bool fromCell, int column, int row) {
    play_ = stageInPlay{};
    if (fromCell) play_.startAt(stage.grid(), stage.lines(), playLives, column, row);
    else play_.start(stage.grid(), stage.lines(), playLives);
    begin(stage, scenery);
    fromColumn_ = fromCell ? column : -1;
    recording_ = !fromCell;
}

void editorPlay::startClicks(const stageDocument& stage, background& scenery, std::vector<scriptedClick> clicks,
                             std::string script) {
    // Reuses the start from the sign, then turns recording off and scripting on, so script()
    // returns the given script instead of the recorder's text.
    start(stage, scenery, false, 0, 0);
    recording_ = false;
    scripted_ = true;
    clicks_ = std::move(clicks);
    script_ = std::move(script);
}

// One frame in a fixed order: read the mouse, record it, replace it when failing or scripted,
// sound cues before the step, the step to the picture, scrolling, drawing, the message, the end of
// the step, then cues after it. The outcome decides the ending, and game over counts as failed.
editorPlay::ending editorPlay::frame(background& scenery, const std::string& message) {
    ++frames_;
    frameInput input;
    plat().getMousePosition(input.mouseX, input.mouseY);
    const int buttons = plat().getMouseButtons();
    const mouseReleases released = latchMouseButtons(mouseLatch_, buttons).released;
    input.releasedLeft = released.left;
    input.releasedRight = released.right;
    // Left and right only, as the rules read them.
    if (recording_) recorded_.frame(frames_, input.mouseX, input.mouseY, buttons & (mouseLeft | mouseRight), false, false);
    // While she is failing, the pointer position is kept but no release reaches the rules.
    if (play_.her.failing) input = frameInput{input.mouseX, input.mouseY, false, false};
    if (scripted_) {
        // The clicks in their frames, and no pointer between them, as the solver played them.
        input = frameInput{};
        // Only the next click is checked, and at most one per frame, so clicks must be sorted by
        // frame with no two in the same frame. With clicks at frames 40 and 90, frame 40 gets the
        // first click and frames 41 to 89 get empty input.
        if (nextClick_ < clicks_.size() && clicks_[nextClick_].frame == frames_) input = clicks_[nextClick_++].input;
    }
    sounds_.before(play_, input);
    play_.stepToPicture(input);
    // On a failing frame the scenery does not scroll.
    if (!play_.outcome().failingFrame) scenery.scroll(play_.outcome().layersFollow);
    view_->draw(play_, scenery);
    plat().drawText(8, editorScreenHeight - messageLineHeight - 4, message, 0xFFFFFF, 0);
    // The step is finished only after the picture has been drawn, and its outcome decides the
    // ending.
    const frameOutcome outcome = play_.finishStep();
    for (const soundCue cue : sounds_.after(play_)) playCue(cue);
    if (outcome.cleared) return ending::cleared;
    if (outcome.failed || outcome.gameOver) return ending::failed;
    return ending::none;
}

// The music is stopped but stays loaded until the next begin or the destructor frees it.
void editorPlay::stop(background& scenery) {
    plat().stopSound(music_);
    playing_ = false;
    scenery.setStage(stage_);  // the layers as they stood before the play
}

// The grid column that holds her x position.
int editorPlay::herColumn() const { return cellOf(play_.her.x); }

}  // namespace komorebi
