// SPDX-License-Identifier: MIT
#include "editor/stageEditor.h"

#include <algorithm>
#include <array>
#include <utility>

#include "editor/editorPlay.h"
#include "editor/editorView.h"
#include "editor/ownPack.h"
#include "game/cell.h"
#include "platform/input/keyNames.h"
#include "platform/input/mouseLatch.h"
#include "platform/platformAccess.h"
#include "play/imageCatalogue.h"
#include "resource/stageList.h"
#include "view/background.h"

namespace komorebi {

namespace {

// Held keys repeat after this many frames, then every few.
constexpr int repeatDelay = 18;
// With a delay of 18 and a step of 4, a held key acts on frames 1, 22, 26, 30 and so on.
constexpr int repeatEvery = 4;

// The keys the editor reads; their state is kept to see presses and repeats.
enum class key { left, right, up, down, home, end, pageUp, pageDown, ctrlL, ctrlR, shiftL, shiftR, escape, tab,
                 // The order must match keyCodes(): each enum value indexes both the code array
                 // and the held array, and count sizes them.
                 z, y, s, p, k, l, a, d, v, g, r, wider, narrower, count };

// Listed in the enum's order; "=" and "-" are the wider and narrower keys.
std::array<int, static_cast<std::size_t>(key::count)> keyCodes() {
    return {keys::left,      keys::right,      keys::up,         keys::down,         keys::home,
            keys::end,       keys::pageUp,     keys::pageDown,   keys::leftCtrl,     keys::rightCtrl,
            keys::leftShift, keys::rightShift, keys::escape,     keys::tab,          keys::letter('z'),
            keys::letter('y'), keys::letter('s'), keys::letter('p'), keys::letter('k'), keys::letter('l'),
            keys::letter('a'), keys::letter('d'), keys::letter('v'), keys::letter('g'), keys::letter('r'), keyCodeFromName("="),
            keyCodeFromName("-")};
}

stagePlace placeIn(const std::string& folder, int stage) {
    // A stage's files are map_N and gimmick_N inside the pack folder.
    return {folder + "/map_" + std::to_string(stage), folder + "/gimmick_" + std::to_string(stage)};
}

}  // namespace

struct stageEditor::state {
    editorSetup setup;
    stageDocument stage;
    editorLook look;
    // A warning the next press acts on: it lapses when the stage changes.
    bool saveAnyway = false;  // the next save writes a stage the game would refuse
    bool quitAnyway = false;  // the next Esc or close quits without saving
    // The stage's revision when the last warning was given; a later revision means the warnings no
    // longer hold.
    std::uint64_t warnedAt = 0;

    imageTable images;
    std::unique_ptr<background> scenery;
    std::unique_ptr<editorPlay> play;
    // Built from setup.limits, which works only because setup is declared, and therefore
    // initialized, before solver.
    solverRunner solver;

    std::array<int, static_cast<std::size_t>(key::count)> codes = keyCodes();
    std::array<int, static_cast<std::size_t>(key::count)> held{};  // frames held, 0 when up
    mouseButtonLatch mouseHeld;  // the buttons as the last edit frame saw them
    // True from beginStroke until endStroke, so that every begun stroke is ended exactly once.
    bool strokeOpen = false;

    std::string clearedScript;  // of the last play from the start sign that cleared the stage
    std::string clearedFor;     // stage.text() of that play

    explicit state(editorSetup chosen) : setup(std::move(chosen)), solver(setup.limits) {}

    bool down(key which) const { return held[static_cast<std::size_t>(which)] > 0; }
    bool pressed(key which) const { return held[static_cast<std::size_t>(which)] == 1; }
    // Pressed now, or held long enough to repeat.
    bool repeating(key which) const {
        const int frames = held[static_cast<std::size_t>(which)];
        // A key held for 22 frames repeats: 22 > 18 and (22 - 18) % 4 == 0.
        return frames == 1 || (frames > repeatDelay && (frames - repeatDelay) % repeatEvery == 0);
    }
    bool ctrl() const { return down(key::ctrlL) || down(key::ctrlR); }
    bool shift() const { return down(key::shiftL) || down(key::shiftR); }

    void readKeys() {
        for (std::size_t i = 0; i < codes.size(); ++i) {
            // held counts frames while down and is cleared on release, so pressed() is true only
            // on the first frame.
            if (plat().keyDown(codes[i]) != 0) ++held[i];
            else held[i] = 0;
        }
    }
    // The warnings given before this change no longer hold.
    void forgetWarnings() {
        // A warning given this frame keeps the same revision and survives; any change, undo
        // included, clears both flags.
        if (warnedAt == stage.revision()) return;
        saveAnyway = false;
        quitAnyway = false;
    }
    void warned() { warnedAt = stage.revision(); }
    void scrollBy(int columns) {
        // Scroll stays between 0 and columns minus shownColumns (640 / 32 = 20 shown): a 60-column
        // stage scrolls from 0 to 40, and a narrower one stays at 0.
        look.scroll = std::clamp(look.scroll + columns, 0, std::max(0, stage.columns() - shownColumns));
    }
    void edit(fwSequence& scene);
    void keys(fwSequence& scene, int column, int row, bool inStage);
    void mouse(int buttons, int column, int row, bool inStage);
    void resize(int delta);
    void toggleLine(int column, int row);
    void save();
    void startPlay(bool fromCell, int column, int row);
    void playPlan();
    void playFrame();
    void stopPlay(const std::string& why);
    void keepClears();
    void startSolving();
    void checkSolver();
    std::string firstError() const;
};

void stageEditor::state::resize(int delta) {
    // The document decides the bounds; here the result only becomes the message.
    if (!stage.resize(delta)) {
        look.message = "a stage is " + std::to_string(narrowestStage) + " to " + std::to_string(widestStage) +
                       " columns wide";
        return;
    }
    look.message = "the stage is " + std::to_string(stage.columns()) + " columns wide";
}

void stageEditor::state::toggleLine(int column, int row) {
    // Read before the toggle; it is -1 when no switch is chosen, and that case's message does not
    // use it.
    const std::string name = std::to_string(stage.chosenSwitch());
    const std::string cellName = "column " + std::to_string(column) + ", row " + std::to_string(row);
    switch (stage.toggleLine(column, row, look.selected)) {
        case stageDocument::lineChange::noSwitch: look.message = "choose a switch first: K over a switch cell"; break;
        // A pointer outside the stage leaves the message as it was.
        case stageDocument::lineChange::outside: break;
        case stageDocument::lineChange::removed:
            look.message = "the switch in column " + name + " no longer rewrites " + cellName;
            break;
        case stageDocument::lineChange::added:
            look.message = "the switch in column " + name + " makes " + cellName + " " + codeName(look.selected);
            break;
    }
}

void stageEditor::state::save() {
    // The first ctrl+s on a stage with errors only warns; a second one with no change in between
    // saves anyway.
    if (stage.errors() > 0 && !saveAnyway) {
        look.message = "the game would refuse this stage (" + std::to_string(stage.errors()) +
                       " problems): ctrl+s again saves it anyway";
        saveAnyway = true;
        warned();
        return;
    }
    saveAnyway = false;
    // Saving goes to the player's own pack when one is set up and the current pack is not already
    // that folder; after usePack below, later saves go there directly.
    const bool own = !setup.ownPackFolder.empty() && stages::current().folder() != setup.ownPackFolder;
    if (own) {
        // The first save into the player's own pack: the rest of the pack comes along, so that it plays whole.
        if (const std::string problem = copyStages(stages::current(), setup.ownPackFolder, stage.stage());
            !problem.empty()) {
            look.message = "not saved: " + problem;
            return;
        }
    }
    const std::string folder = own ? setup.ownPackFolder : stages::current().folder();
    const stagePlace to = placeIn(folder, stage.stage());
    const stageSave saved = stage.save(to);
    if (!saved.saved) {
        look.message = "not saved: " + saved.problem;
        return;
    }
    // The description is written only after the stage files and only when missing, so the folder
    // becomes a pack once every stage is there.
    if (own && !holdsPack(setup.ownPackFolder)) {
        if (const std::string problem = describePack(stages::current(), setup.ownPackFolder); !problem.empty()) {
            look.message = "saved " + to.map + " and " + to.gimmick + ", but not the pack's description: " + problem;
            return;
        }
    }
    if (own) {
        // A copy of the current pack, pointed at the player's own folder and name, becomes the
        // current pack.
        stages::pack mine = stages::current();
        mine.id = setup.ownPackName;
        mine.place = setup.ownPackFolder;
        stages::usePack(mine);
        look.message = "saved into your own pack " + setup.ownPackName + ": " + to.map + " and " + to.gimmick +
                       " (komorebi --pack " + setup.ownPackName + " plays it)";
    } else {
        look.message = "saved " + to.map + " and " + to.gimmick;
    }
}

std::string stageEditor::state::firstError() const {
    const auto& findings = stage.findings();
    // Findings are sorted errors first, so the front is an error whenever errors() is above 0.
    return findings.empty() ? std::string() : findings.front().text();
}

void stageEditor::state::edit(fwSequence& scene) {
    plat().getMousePosition(look.mouseX, look.mouseY);
    const int buttons = plat().getMouseButtons();
    // Screen pixels become stage cells; the column adds the scroll offset.
    const int column = look.scroll + look.mouseX / cellSize;
    const int row = look.mouseY / cellSize;
    const bool inStage = look.mouseX >= 0 && look.mouseX < editorScreenWidth && look.mouseY >= 0 &&
                         look.mouseY < editorScreenHeight && stage.inside(column, row);

    if (const int wheel = plat().takeWheel(); wheel != 0) {
        // The wheel over the panel cycles the palette, wrapping both ways: selected 0 with wheel 1
        // gives (-1 % 14 + 14) % 14 = 13.
        if (look.overPanel(look.mouseY)) look.selected = ((look.selected - wheel) % cellCodeCount + cellCodeCount) % cellCodeCount;
        else scrollBy(-wheel);
    }
    keys(scene, column, row, inStage);
    // A play started by a key this frame takes over at once: no painting and no drawing of the
    // editor.
    if (play->playing()) return;
    mouse(buttons, column, row, inStage);
    // Runs after input, so a warning given this frame holds until the stage next changes.
    forgetWarnings();
    scrollBy(0);  // the stage may have narrowed
    drawEditing(images, *scenery, stage, look);
}

void stageEditor::state::keys(fwSequence& scene, int column, int row, bool inStage) {
    if (repeating(key::left)) scrollBy(-1);
    if (repeating(key::right)) scrollBy(1);
    if (repeating(key::pageUp)) scrollBy(-shownColumns);
    if (repeating(key::pageDown)) scrollBy(shownColumns);
    // Home and End scroll by the whole width, and the clamp stops them at either end.
    if (pressed(key::home)) scrollBy(-stage.columns());
    if (pressed(key::end)) scrollBy(stage.columns());
    // Steps back one code, so 0 wraps round to lastCellCode.
    if (repeating(key::a)) look.selected = (look.selected + cellCodeCount - 1) % cellCodeCount;
    if (repeating(key::d)) look.selected = (look.selected + 1) % cellCodeCount;
    // Tab cycles the panel from top to bottom, then hidden, then top again.
    if (pressed(key::tab)) look.panel = look.panel == panelPlace::top      ? panelPlace::bottom
                                        : look.panel == panelPlace::bottom ? panelPlace::hidden
                                                                           : panelPlace::top;
    if (repeating(key::wider)) resize(1);
    if (repeating(key::narrower)) resize(-1);
    // Redo is ctrl+y or ctrl+shift+z; undo needs shift up, so ctrl+shift+z never does both.
    const bool redoKey = (ctrl() && repeating(key::y)) || (ctrl() && shift() && repeating(key::z));
    const bool undoKey = ctrl() && !shift() && repeating(key::z);
    if (undoKey || redoKey) {
        if (undoKey) stage.undo();
        else stage.redo();
        // The counts are shown even when there was nothing to undo or redo.
        look.message = "undo: " + std::to_string(stage.undoSteps()) + " left, redo: " + std::to_string(stage.redoSteps());
    }
    if (ctrl() && pressed(key::s)) save();
    // K and L act only with the pointer over a stage cell.
    if (pressed(key::k) && inStage) {
        look.message = stage.chooseSwitch(column, row)
                           ? "switch in column " + std::to_string(column) + ": L over a cell makes it the chosen code"
                           : "no switch chosen";
    }
    if (pressed(key::l) && inStage) toggleLine(column, row);
    if (pressed(key::v)) startSolving();
    if (pressed(key::r)) keepClears();
    if (pressed(key::g)) {
        playPlan();
        // Once a play has begun, the other keys are not read this frame.
        if (play->playing()) return;
    }
    // Shift+P plays from the cell under the pointer, plain P from the start sign.
    if (pressed(key::p) && !ctrl()) {
        startPlay(shift(), column, row);
        if (play->playing()) return;
    }
    if (pressed(key::escape)) {
        // Esc on an unsaved stage only warns at first; a second Esc with no change in between
        // quits.
        if (stage.unsaved() && !quitAnyway) {
            look.message = "unsaved changes: Esc again quits without saving, ctrl+s saves";
            quitAnyway = true;
            warned();
        } else {
            scene.exitRequested = true;
        }
    }
}

// The mouse: left paints the chosen code, right erases, middle picks the code under it.
void stageEditor::state::mouse(int buttons, int column, int row, bool inStage) {
    const bool leftDown = (buttons & mouseLeft) != 0;
    const bool rightDown = (buttons & mouseRight) != 0;
    // A stroke starts when left or right goes down with neither held before.
    const bool painting = mouseHeld.left || mouseHeld.right;
    const mouseEdges edges = latchMouseButtons(mouseHeld, buttons);
    const bool pressedNow = (edges.pressed.left || edges.pressed.right) && !painting;
    const bool overPanel = look.overPanel(look.mouseY);
    // A press over the panel picks a palette slot and never starts a stroke.
    if (pressedNow && overPanel) {
        // A click on the palette chooses a code.
        if (const int slot = look.paletteSlot(look.mouseX, look.mouseY); slot >= 0) look.selected = slot;
        strokeOpen = false;
    } else if (pressedNow && inStage) {
        strokeOpen = true;
        stage.beginStroke();
    }
    // The stroke ends when both buttons are up, which closes its undo step.
    if (!leftDown && !rightDown && strokeOpen) {
        strokeOpen = false;
        stage.endStroke();
    }
    // Each frame of an open stroke paints the cell under the pointer; left wins when both are
    // down, right paints 0.
    if (strokeOpen && inStage && !overPanel) {
        const int code = leftDown ? look.selected : 0;
        if (stage.paint(column, row, code))
            look.message = "column " + std::to_string(column) + ", row " + std::to_string(row) + ": " + codeName(code);
    }
    // Middle click takes the code under the pointer; codes above lastCellCode are clamped to it.
    if (edges.pressed.middle && inStage && !overPanel)
        look.selected = std::clamp(stage.cellAt(column, row), 0, lastCellCode);
}

void stageEditor::state::startPlay(bool fromCell, int column, int row) {
    if (stage.errors() > 0) {
        look.message = "cannot play: " + firstError();
        return;
    }
    // Playing from a cell needs a column before the last and a row other than the first or the
    // last.
    if (fromCell && (column < 0 || column >= stage.columns() - 1 || row < 1 || row >= stage.rows() - 1)) {
        look.message = "point at a cell inside the stage to play from it";
        return;
    }
    play->start(stage, *scenery, fromCell, column, row);
    look.message = fromCell ? "playing from column " + std::to_string(column) + ", row " + std::to_string(row) +
                                  ": Esc returns"
                            : "playing from the start sign: Esc returns";
}

void stageEditor::state::playPlan() {
    const solverAnswer& answer = solver.answer();
    // Checked in order: a solved answer, for this exact stage, which has no errors.
    if (!solver.answered() || !answer.solved) {
        look.message = "no plan to play: V asks the solver for one";
    } else if (answer.stageText != stage.text()) {
        look.message = "the stage changed since the solver's answer: V asks again";
    } else if (stage.errors() > 0) {
        look.message = "cannot play: " + firstError();
    } else {
        play->startClicks(stage, *scenery, answer.clicks, answer.script);
        look.message = "playing the solver's plan (" + std::to_string(answer.blocks) + " blocks): Esc returns";
    }
}

void stageEditor::state::playFrame() {
    // Escape is pressed only on its first frame, so the same press does not also reach the
    // editor's Esc check on the next frame.
    if (pressed(key::escape)) {
        stopPlay("stopped at frame " + std::to_string(play->frames()));
        return;
    }
    switch (play->frame(*scenery, look.message)) {
        case editorPlay::ending::none: break;
        case editorPlay::ending::cleared: {
            // A negative column means the play began at the start sign; it is read before stopPlay
            // ends the play.
            const bool fromSign = play->fromColumn() < 0;
            stopPlay("cleared in " + std::to_string(play->frames()) + " frames");
            if (fromSign) {
                clearedScript = play->script();
                clearedFor = stage.text();
                // Appended after stopPlay, which replaces the message.
                look.message += ": R keeps it as the stage's replay";
            }
            break;
        }
        case editorPlay::ending::failed: stopPlay("she failed in column " + std::to_string(play->herColumn())); break;
    }
}

void stageEditor::state::stopPlay(const std::string& why) {
    // Read before stop, since stopping ends the play it belongs to.
    const int from = play->fromColumn();
    play->stop(*scenery);
    look.message = (from >= 0 ? "played from column " + std::to_string(from) : std::string("played")) + ": " + why;
}

void stageEditor::state::keepClears() {
    // Checked in order: a kept play, made on this same stage, saved to disk, and a way to keep it.
    if (clearedScript.empty()) {
        look.message = "no play to keep: clear the stage from its start sign first (P, or G for the solver's plan)";
    } else if (clearedFor != stage.text()) {
        look.message = "the stage changed since that play: play it again";
    } else if (stage.unsaved()) {
        look.message = "save first (ctrl+s): the replay names the saved stage files";
    } else if (!setup.keepReplay) {
        look.message = "this program cannot keep replays";
    } else {
        // keepReplay's return value becomes the message.
        look.message = setup.keepReplay(stage.stage(), clearedScript);
    }
}

void stageEditor::state::startSolving() {
    if (!setup.solver) {
        look.message = "this program has no solver: komorebi-sim solve --stage N";
    } else if (solver.busy()) {
        solver.stop();
        look.message = "stopping the solver";
    } else if (stage.errors() > 0) {
        look.message = "the stage check has errors: nothing to solve";
    } else {
        solver.start(stage);
        look.message = "solving in the background: V stops it";
    }
}

void stageEditor::state::checkSolver() {
    // finished() is true only once per search, so each search's result is announced once.
    if (!solver.finished()) return;
    const solverAnswer& answer = solver.answer();
    if (answer.solved) {
        look.message = "solvable with " + std::to_string(answer.blocks) + (answer.blocks == 1 ? " block" : " blocks") +
                       (answer.fewest ? " (the fewest)" : " (fewer not ruled out)") + ": G plays the plan";
    } else if (answer.exhausted) {
        look.message = "not solvable: no plan clears this stage";
    } else {
        look.message = "no answer: the solver stopped before it found a plan";
    }
}

// Delegates with just the stage number; the other setup fields stay empty or false.
stageEditor::stageEditor(int stage) : stageEditor(editorSetup{stage, {}, {}, false, {}, {}}) {}

stageEditor::stageEditor(editorSetup setup) : state_(std::make_unique<state>(std::move(setup))) {
    state& s = *state_;
    plat().showMouseCursor(1);
    registerGamePlayImages(s.images);
    s.scenery = std::make_unique<background>(&s.images);
    s.scenery->setStage(s.setup.stage);
    s.play = std::make_unique<editorPlay>(s.images);
    const std::string folder = stages::current().folder();
    // The stage opens from the current pack's folder, and the message reports how that went.
    s.look.message = s.stage.open(s.setup.stage, placeIn(folder, s.setup.stage));
}

stageEditor::~stageEditor() {
    // The play and the scenery are released before the images, since both were built over the
    // image table.
    state_->play.reset();
    state_->scenery.reset();
    releaseImages(state_->images);
}

void stageEditor::update() {
    state& s = *state_;
    // Keys are counted every frame, playing or not; the solver is checked even during play, and a
    // play frame replaces the editing frame.
    s.readKeys();
    s.checkSolver();
    if (s.play->playing()) s.playFrame();
    else s.edit(*this);
}

bool stageEditor::holdsClose() {
    state& s = *state_;
    // Closing while unsaved is held back once, with a warning; a second close with no change in
    // between goes through.
    if (!s.stage.unsaved() || s.quitAnyway) return false;
    s.look.message = "unsaved changes: close again to quit without saving, ctrl+s saves";
    s.quitAnyway = true;
    s.warned();
    return true;
}

const stageDocument& stageEditor::document() const { return state_->stage; }
bool stageEditor::playing() const { return state_->play->playing(); }
const std::string& stageEditor::message() const { return state_->look.message; }

}  // namespace komorebi
