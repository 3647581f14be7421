// SPDX-License-Identifier: MIT
#include "play/gameMainSequence.h"

#include "play/gameMain.h"
#include "platform/platformAccess.h"
#include "play/dead.h"
#include "play/gameOver.h"
#include "play/imageCatalogue.h"
#include "play/opening.h"
#include "play/pause.h"
#include "play/practiceRetry.h"

namespace komorebi {

namespace {
// Lives a play-through starts with. The game-over continue sets the same count of three with its
// own literal.
constexpr int startingLives = 3;
}  // namespace

// build leaves the opening current, so this one enter call starts the play-through with the story
// before the stage.
gameMainSequence::gameMainSequence(const dataEdition& edition) {
    build(0, edition);
    current->enter();
}

// Straight into a stage, as after the opening; the opening is built but never shown.
gameMainSequence::gameMainSequence(int startStage, bool showStage, const dataEdition& edition) {
    // build leaves the opening current. Setting showStage, current and currentCode before the
    // single enter call means the opening's enter never runs, and showStage is already in the
    // context when the gameplay enters.
    build(startStage, edition);
    context_->showStage = showStage;
    current = gameMain_.get();
    currentCode = codeGameMain;
    current->enter();
}

gameMainSequence::gameMainSequence(int stage, practiceMode, const dataEdition& edition) {
    build(stage, edition);
    // The flag must be in the context before enter. update also reads it to send a codeTitle exit
    // to the stage select.
    context_->practice = true;
    current = gameMain_.get();
    currentCode = codeGameMain;
    current->enter();
}

gameMainSequence::gameMainSequence(int stage, watchMode, std::vector<frameInput> steps, const dataEdition& edition) {
    build(stage, edition);
    context_->watching = true;
    // The context is what the sub-displays share, so the replay steps are moved there before the
    // gameplay enters.
    context_->watchSteps = std::move(steps);
    current = gameMain_.get();
    currentCode = codeGameMain;
    current->enter();
}

void gameMainSequence::build(int stageNumber, const dataEdition& edition) {
    // The context is made first because every sub-display constructor takes its pointer. The
    // pointers it carries are filled in below, once all the objects exist.
    context_ = std::make_unique<playContext>();
    context_->edition = edition;
    images_ = std::make_unique<imageTable>();
    latch_ = std::make_unique<mouseButtonLatch>();
    plat().showMouseCursor(1);
    play_ = std::make_unique<stageInPlay>();
    opening_ = std::make_unique<opening>(context_.get());
    gameMain_ = std::make_unique<gameMain>(context_.get());
    pause_ = std::make_unique<pause>(context_.get());
    dead_ = std::make_unique<dead>(context_.get());
    gameOver_ = std::make_unique<gameOver>(context_.get());
    retry_ = std::make_unique<practiceRetry>(context_.get());
    scenery_ = std::make_unique<background>(images_.get());
    enterPending = true;
    // Registration needs the table made above; all three picture lists use the same edition.
    registerGamePlayImages(*images_, edition);
    firstGrid_ = readStageGrid(stageNumber);

    context_->play = play_.get();
    // The heroine lives inside play_, so this pointer is only good while play_ is alive.
    context_->heroine = &play_->her;
    context_->images = images_.get();
    context_->mouseLatch = latch_.get();
    context_->stageNumber = stageNumber;
    context_->grid = firstGrid_;
    context_->scenery = scenery_.get();
    context_->lives = startingLives;

    // Left current but not entered: each constructor makes exactly one enter call, after any
    // switch it makes.
    current = opening_.get();
    currentCode = codeOpening;
}

gameMainSequence::~gameMainSequence() {
    context_.reset();
    play_.reset();
    // Images are handed back through the table while it still exists, and only if build ever made
    // it.
    if (images_) releaseImages(*images_);
    images_.reset();
    latch_.reset();
    scenery_.reset();
    opening_.reset();
    gameMain_.reset();
    pause_.reset();
    dead_.reset();
    gameOver_.reset();
    retry_.reset();
    firstGrid_.clear();
}

// codeOpening is not listed, so no code from a sub-display can send play back to the opening.
abstractSubDisp* gameMainSequence::subDisplayFor(int code) const {
    switch (code) {
        case codeGameMain:
            return gameMain_.get();
        case codePause:
            return pause_.get();
        case codeDead:
            return dead_.get();
        case codeGameOver:
            return gameOver_.get();
        case codeRetry:
            return retry_.get();
        default:
            return nullptr;
    }
}

// The same code back means stay on this sub-display. Any other code leaves it before the switch.
void gameMainSequence::update() {
    const int code = current->update();
    if (code == currentCode) return;
    current->leave();

    // Ending and title leave the sequence: a scene is requested, nothing is entered, and
    // currentCode keeps its old value.
    if (code == codeEnding) {
        request(sceneCode::ending);
        return;
    }
    if (code == codeTitle) {
        request(context_->practice || context_->watching ? sceneCode::stageSelect : sceneCode::title);
        return;
    }
    if (code == codeQuit) request(sceneCode::quit);
    // A pause only suspends the stage: resuming must not set it up again.
    if (code == codeGameMain && currentCode == codePause) enterPending = false;
    // Taken over at a moment of the attempt: the stage is as the moment left it.
    if (code == codeGameMain && currentCode == codeRetry && context_->takenOver) enterPending = false;
    // A code with no sub-display keeps current as it was.
    if (abstractSubDisp* next = subDisplayFor(code)) current = next;

    currentCode = code;
    // enterPending is set back to true after every switch. So only the two cases above skip enter,
    // and only once. For example, pause to gameMain skips it, but the next gameMain to pause
    // enters again.
    if (enterPending) current->enter();
    enterPending = true;
}

}  // namespace komorebi
