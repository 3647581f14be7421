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
    if (plat().keyDown(keySpace) != 0) {
        nextCode = codePause;
        return nextCode;
    }
    nextCode = codeGameMain;
    stageInPlay& play = *context->play;
    // While she fails the mouse is not read.
    const frameInput input = play.her.failing ? frameInput{} : readInput();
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
        stageCleared();
    }
    if (context->showStage) {
        view_->draw(play, *context->scenery);
        notices_.draw(*context->images, play, input.mouseX, input.mouseY, plat().keyDown(keys::tab) != 0);
    }
    const frameOutcome outcome = play.finishStep();
    for (const soundCue cue : sounds_.after(play)) playCue(cue);
    if (outcome.failingFrame) {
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
