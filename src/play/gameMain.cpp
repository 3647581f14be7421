// SPDX-License-Identifier: MIT
#include "play/gameMain.h"

#include <string>

#include "platform/input/keyNames.h"
#include "platform/input/mouseLatch.h"
#include "platform/text/textCodec.h"
#include "play/failureCause.h"
#include "platform/fatalError.h"
#include "platform/platformAccess.h"
#include "resource/dataNames.h"
#include "resource/playerFiles.h"
#include "resource/stageFiles.h"
#include "resource/stageList.h"
#include "resource/stageNames.h"
#include "play/practiceRetry.h"
#include "play/practiceHintView.h"
#include "play/planningPause.h"
#include "platform/input/keyNames.h"

namespace komorebi {

namespace {

std::string progressKey() { return progressKeyOf(stages::current().id); }

constexpr int musicVolume = 50;

std::string musicPath(int stageNumber) {
    const bool secondForest = stages::forestOf(stageNumber) == stages::forest::second;
    return std::string(names::soundDir) + (secondForest ? names::tenseMusic : names::calmMusic);
}

// Kept for this frame and handed to whoever observes the game.
void noteEvent(gameEvent& lastEvent, gameEvent event) {
    lastEvent = event;
    reportGameEvent(event);
}

}  // namespace

gameMain::gameMain(playContext* context) : context(context) {}

gameMain::~gameMain() { plat().deleteSound(music.handle); }

void gameMain::enter() {
    nextCode = codeGameMain;
    context->hint.reset();
    planning_.reset();
    // A pad moves the pointer and drops blocks here; elsewhere it walks menus.
    plat().setPadMode(padMode::cursor);
    if (!view_) view_ = std::make_unique<stageView>(*context->images);
    context->scenery->setStage(context->stageNumber);
    const stageGrid& grid = context->grid;
    const int columns = grid.empty() ? 0 : static_cast<int>(grid[0].size());
    const std::vector<switchLine> switches =
        readSwitchLines(context->stageNumber, columns, static_cast<int>(grid.size()));
    context->play->start(grid, switches, context->lives);
    notices_.enterStage(context->stageNumber,
                        utf8ToCp932(stageTitle(stages::current(), context->stageNumber, context->edition.which())));

    // Reloaded on every entry; the first update starts it.
    const std::string path = musicPath(context->stageNumber);
    plat().deleteSound(music.handle);
    music.handle = plat().loadSound(path);
    if (music.handle == -1) throw fatalError(path + "が読み込めませんでした");
}

int gameMain::update() {
    lastEvent = gameEvent::none;
    if (!music.playing) {
        plat().setSoundVolume(musicVolume, music.handle);
        plat().playSound(music.handle, soundMode::loop, true);
        music.playing = true;
    }
    // Watching a replay: any key or click ends it, Space and Esc included (not the one that began it, in this
    // frame); F fast-forwards it and M mutes, as in play.
    if (context->watching && context->watchStep > 0 && plat().hostKeyPressed(hostKey::skip) &&
        !plat().hostKeyPressed(hostKey::fastForward) && !plat().hostKeyPressed(hostKey::mute)) {
        stopMusic();
        nextCode = codeTitle;
        return nextCode;
    }
    if (!context->watching && plat().keyDown(keySpace) != 0) {
        nextCode = codePause;
        return nextCode;
    }
    nextCode = codeGameMain;
    stageInPlay& play = *context->play;
    if (context->practice && hintHoldsFrame()) return nextCode;
    if (context->practice && planning_.holdsFrame(*context)) {
        // The stage as it stands, and the plan over it while frozen.
        if (context->showStage) {
            view_->draw(play, *context->scenery);
            if (planning_.frozen()) planning_.draw(*context);
        }
        return nextCode;
    }
    // While she fails the mouse is not read.
    frameInput input = play.her.failing ? frameInput{} : context->watching ? watchedInput() : readInput();
    if (context->practice && !play.her.failing) input = context->replay.step(planning_.inputFor(input));
    if (context->practice) {
        context->timeline.keep(play, *context->scenery, context->tally);
        tallyFrame(context->tally, play, input);
    }
    const bool wasFailing = play.her.failing;
    notices_.beforeStep(play, input);
    sounds_.before(play, input);
    play.stepToPicture(input);
    notices_.afterStep(play);
    if (!wasFailing && play.her.failing)
        context->lastAttempt = attemptResult{false, failureCauseOf(play), 0, context->stageNumber};
    const frameOutcome& soFar = play.outcome();
    if (!soFar.failingFrame) context->scenery->scroll(soFar.layersFollow);
    if (soFar.checkpoint) context->lives = play.lives;
    if (soFar.cleared) {
        context->lastAttempt = attemptResult{true, failureCause::fall, notices_.blocksPlaced, context->stageNumber};
        if (context->practice) practiceCleared();
        else if (context->watching) watchEnded(gameEvent::cleared);
        else stageCleared();
    }
    if (context->showStage) {
        view_->draw(play, *context->scenery);
        notices_.draw(*context->images, play, input.mouseX, input.mouseY, plat().keyDown(keys::tab) != 0);
    }
    if (context->practice && context->showStage) drawHint(*context, hintMessageFrames_);
    if (context->watching && context->showStage) drawWatching();
    const frameOutcome outcome = play.finishStep();
    for (const soundCue cue : sounds_.after(play)) playCue(cue);
    if (context->practice) context->hint.passed(context->tally.frames);
    if (outcome.failingFrame && context->practice) {
        stopMusic();
        practiceFailed(outcome);
    } else if (outcome.failingFrame && context->watching) {
        // A replay that does not clear (it never should) ends where she fails.
        stopMusic();
        if (outcome.failed || outcome.gameOver) watchEnded(gameEvent::failed);
    } else if (outcome.failingFrame) {
        failureCounted(outcome);
        stopMusic();
    }
    return nextCode;
}

frameInput gameMain::readInput() {
    frameInput input;
    plat().getMousePosition(input.mouseX, input.mouseY);
    const mouseReleases released = pollMouseReleases(*context->mouseLatch);
    input.releasedLeft = released.left;
    input.releasedRight = released.right;
    return input;
}

// The kept replay's input for this frame; past its end the pointer stays and nothing is let go.
frameInput gameMain::watchedInput() {
    const std::vector<frameInput>& steps = context->watchSteps;
    if (steps.empty()) return {};
    const std::size_t at = context->watchStep++;
    if (at < steps.size()) return steps[at];
    return {steps.back().mouseX, steps.back().mouseY, false, false};
}

// Watching changes nothing the player keeps: back to the stage select.
void gameMain::watchEnded(gameEvent event) {
    stopMusic();
    noteEvent(lastEvent, event);
    nextCode = codeTitle;
}

void gameMain::drawWatching() const {
    const bool japanese = context->edition.which() == language::japanese;
    plat().drawBox(0, 452, 640, 476, 0x000000, 150);
    plat().drawText(14, 456,
                    utf8ToCp932(japanese ? "リプレイ再生中  (なにかキーかクリックでもどる)" : "Replay  (any key or click goes back)"),
                    0xFFD030, 0x000000);
}

// The next stage is read now, before the frame is drawn; the failure display
// then shows the lives before it.
void gameMain::stageCleared() {
    stopMusic();
    ++context->stageNumber;
    noteEvent(lastEvent, gameEvent::cleared);
    if (context->stageNumber == stages::last() + 1) {
        if (progress() != nullptr) progress()->reachedEnding(progressKey());
        nextCode = codeEnding;
        return;
    }
    if (progress() != nullptr) progress()->reachedStage(progressKey(), context->stageNumber);
    context->grid = readStageGrid(context->stageNumber);
    stageInPlay& play = *context->play;
    ++play.lives;
    context->lives = play.lives;
    nextCode = codeDead;
    play.checkpointX = 0;
}

// H asks for a hint; while the solver thinks the stage stands still, shown as
// it is, and H again lets it go on without one.
bool gameMain::hintHoldsFrame() {
    const bool held = plat().keyDown(keys::letter('h')) != 0;
    const bool asked = held && !hintKeyHeld_;
    hintKeyHeld_ = held;
    practiceHint& hint = context->hint;
    if (asked && hint.state() == practiceHint::status::thinking) {
        hint.reset();
        return false;
    }
    if (asked && !context->play->her.failing) {
        hint.ask(*context->play, context->tally.frames, hintBudgetInUse());
        context->tally.hinted = true;
        hintMessageFrames_ = hintMessageShown;
    }
    hint.poll();
    if (hint.state() != practiceHint::status::thinking) return false;
    if (context->showStage) {
        view_->draw(*context->play, *context->scenery);
        drawHint(*context, hintMessageFrames_);
    }
    return true;
}

// Practice ends with the clear: the record is kept and the stage select comes back.
void gameMain::practiceCleared() {
    stopMusic();
    noteEvent(lastEvent, gameEvent::cleared);
    const std::vector<int>& par = stages::current().par;
    const int stage = context->stageNumber;
    keepPracticeClear(progressKey(), stage, stage < static_cast<int>(par.size()) ? par[static_cast<std::size_t>(stage)] : 0,
                      context->tally, context->replay.script());
    nextCode = codeTitle;
}

// Without lives a failure only asks where to go on from.
void gameMain::practiceFailed(const frameOutcome& outcome) {
    if (!outcome.failed && !outcome.gameOver) return;
    noteEvent(lastEvent, gameEvent::failed);
    nextCode = codeRetry;
}

void gameMain::failureCounted(const frameOutcome& outcome) {
    if (outcome.gameOver) {
        nextCode = codeGameOver;
        noteEvent(lastEvent, gameEvent::gameOver);
    } else if (outcome.failed) {
        nextCode = codeDead;
        context->lives = context->play->lives;
        noteEvent(lastEvent, gameEvent::failed);
    }
}

void gameMain::stopMusic() {
    plat().stopSound(music.handle);
    music.playing = false;
}

}  // namespace komorebi
