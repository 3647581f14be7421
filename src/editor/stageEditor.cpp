// SPDX-License-Identifier: MIT
#include "editor/stageEditor.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <utility>

#include "game/cell.h"
#include "game/stageInPlay.h"
#include "platform/input/keyNames.h"
#include "platform/platformAccess.h"
#include "play/imageCatalogue.h"
#include "resource/dataNames.h"
#include "resource/imageTable.h"
#include "resource/stageCheck.h"
#include "resource/stageList.h"
#include "view/background.h"
#include "view/stageView.h"

namespace komorebi {

namespace {

constexpr int screenWidth = 640;
constexpr int screenHeight = 480;
constexpr int shownColumns = screenWidth / cellSize;
constexpr int newStageColumns = 60;
constexpr int newStageRows = 15;
constexpr int narrowestStage = 20;  // one screen: the game refuses narrower stages
constexpr int widestStage = 2000;
constexpr int lastCode = static_cast<int>(cell::trap);
constexpr int codeCount = lastCode + 1;

// The panel: the palette, a status line, a message line and the column numbers.
constexpr int panelHeight = 112;
constexpr int paletteStep = 36;
constexpr int paletteLeft = 4;
constexpr int lineHeight = 18;

// Held keys repeat after this many frames, then every few.
constexpr int repeatDelay = 18;
constexpr int repeatEvery = 4;
constexpr int playLives = 3;
constexpr int musicVolume = 50;

constexpr const char* codeNames[codeCount] = {"empty",      "ground",      "earth",     "fake ground", "fake wall",
                                              "start sign", "centre sign", "goal sign", "speed-up",    "meteor",
                                              "rock",       "stone",       "switch",    "trap"};

// Picture of a code: a terrain picture or the look of the object it makes.
const char* pictureKey(int code) {
    if (code <= 0 || code > lastCode) return nullptr;
    if (const char* key = terrainKey(cellCode(code))) return key;
    switch (cellCode(code)) {
        case cell::signCenter: return lookKey(objectLook::signCenter);
        case cell::meteo: return lookKey(objectLook::meteo);
        case cell::rock: return lookKey(objectLook::rock);
        case cell::stone: return lookKey(objectLook::stone);
        case cell::switchCell: return lookKey(objectLook::switchOff);
        case cell::trap: return lookKey(objectLook::trap);
        default: return nullptr;
    }
}

std::string codeName(int code) {
    return code >= 0 && code < codeCount ? codeNames[code] : "code " + std::to_string(code);
}

// The keys the editor reads; their state is kept to see presses and repeats.
enum class key { left, right, up, down, home, end, pageUp, pageDown, ctrlL, ctrlR, shiftL, shiftR, escape, tab,
                 z, y, s, p, k, l, a, d, v, g, r, wider, narrower, count };

std::array<int, static_cast<std::size_t>(key::count)> keyCodes() {
    return {keys::left,      keys::right,      keys::up,         keys::down,         keys::home,
            keys::end,       keys::pageUp,     keys::pageDown,   keys::leftCtrl,     keys::rightCtrl,
            keys::leftShift, keys::rightShift, keys::escape,     keys::tab,          keys::letter('z'),
            keys::letter('y'), keys::letter('s'), keys::letter('p'), keys::letter('k'), keys::letter('l'),
            keys::letter('a'), keys::letter('d'), keys::letter('v'), keys::letter('g'), keys::letter('r'), keyCodeFromName("="),
            keyCodeFromName("-")};
}

struct snapshot {
    stageGrid grid;
    std::vector<switchLine> lines;
};

enum class panelPlace { top, bottom, hidden };

}  // namespace

struct stageEditor::state {
    int stage = 0;
    stageGrid grid;
    std::vector<switchLine> lines;
    std::string savedMap;  // the files as last read or saved
    std::string savedGimmicks;
    bool opened = false;  // false: the files could not be read, nothing was saved yet
    std::vector<snapshot> undo;
    std::vector<snapshot> redo;
    std::vector<std::string> problems;
    int errors = 0;  // problems that would keep the game from playing the stage
    std::string message;
    bool saveAnyway = false;  // the next save writes a stage the game would refuse
    bool quitAnyway = false;  // the next Esc quits without saving

    imageTable images;
    std::unique_ptr<background> scenery;
    std::unique_ptr<stageView> view;

    int scroll = 0;  // first column shown
    int selected = static_cast<int>(cell::ground1);
    int switchColumn = -1;  // the switch whose lines are shown and edited
    panelPlace panel = panelPlace::top;

    std::array<int, static_cast<std::size_t>(key::count)> codes = keyCodes();
    std::array<int, static_cast<std::size_t>(key::count)> held{};  // frames held, 0 when up
    int buttonsBefore = 0;
    bool strokeOpen = false;
    bool strokeChanged = false;
    snapshot strokeStart;

    // Playing.
    bool playing = false;
    stageInPlay play;
    int music = -1;
    int playFrames = 0;
    int scrollBeforePlay = 0;
    int playFromColumn = -1;
    const std::vector<solverClick>* plan = nullptr;  // played instead of the mouse
    std::size_t nextClick = 0;
    // The play's input as a replay's script (a play from the start sign only).
    replayKeeper keepReplay;
    bool recording = false;
    std::string script;
    int scriptX = -100000;
    int scriptY = -100000;
    int scriptButtons = 0;
    std::string clearedScript;  // of the last play that cleared the stage
    std::string clearedFor;     // stageText() of that play

    // The solver, on a thread of its own.
    stageSolver solver;
    std::thread solving;
    std::atomic<bool> stopSolving{false};
    std::atomic<bool> solved{false};  // the thread has written answer
    solverAnswer answer;
    std::string answerFor;  // the map and gimmick text the answer is for
    bool answered = false;

    bool down(key which) const { return held[static_cast<std::size_t>(which)] > 0; }
    bool pressed(key which) const { return held[static_cast<std::size_t>(which)] == 1; }
    // Pressed now, or held long enough to repeat.
    bool repeating(key which) const {
        const int frames = held[static_cast<std::size_t>(which)];
        return frames == 1 || (frames > repeatDelay && (frames - repeatDelay) % repeatEvery == 0);
    }
    bool ctrl() const { return down(key::ctrlL) || down(key::ctrlR); }
    bool shift() const { return down(key::shiftL) || down(key::shiftR); }
    int columns() const { return grid.empty() ? 0 : static_cast<int>(grid[0].size()); }
    int rows() const { return static_cast<int>(grid.size()); }

    void open();
    void recheck();
    bool unsaved() const;
    void pushUndo(snapshot before);
    // Undo or redo: the newest state of source comes back, the present one goes to target.
    void step(std::vector<snapshot>& source, std::vector<snapshot>& target);
    void save();
    void readKeys();
    void edit(fwSequence& scene);
    void paint(int column, int row, int code);
    void toggleLine(int column, int row);
    void resize(int delta);
    void scrollBy(int columnsToMove);
    bool overPanel(int y) const;
    int panelTop() const { return panel == panelPlace::bottom ? screenHeight - panelHeight : 0; }
    void startPlay(bool fromPointer, int column, int row);
    void keepClears();
    void recordFrame(int mouseX, int mouseY, int buttons);
    void startSolving();
    void checkSolver();
    void stopSolver();
    std::string stageText() const { return stageGridText(grid) + "|" + switchLinesText(lines); }
    void playFrame();
    void stopPlay(const std::string& why);
    void draw(int mouseX, int mouseY) const;
    void drawPanel(int mouseX, int mouseY) const;
    void drawPicture(int code, float centreX, float centreY) const;
    const std::string& firstFinding() const;
};

namespace {

void outline(int left, int top, int right, int bottom, unsigned colour, int alpha) {
    plat().drawBox(left, top, right, top + 1, colour, alpha);
    plat().drawBox(left, bottom - 1, right, bottom, colour, alpha);
    plat().drawBox(left, top + 1, left + 1, bottom - 1, colour, alpha);
    plat().drawBox(right - 1, top + 1, right, bottom - 1, colour, alpha);
}

void text(int x, int y, const std::string& line, unsigned colour) { plat().drawText(x, y, line, colour, 0); }

constexpr unsigned white = 0xFFFFFF;
constexpr unsigned black = 0x000000;
constexpr unsigned yellow = 0xFFE070;
constexpr unsigned orange = 0xFF9030;
constexpr unsigned red = 0xFF7070;
constexpr unsigned green = 0x90F090;
constexpr unsigned grey = 0xC0C0C0;

}  // namespace

void stageEditor::state::open() {
    try {
        grid = readStageGrid(stage);
        savedMap = stageGridText(grid);
        opened = true;
    } catch (const std::exception& error) {
        grid.assign(newStageRows, std::vector<std::int32_t>(newStageColumns, 0));
        message = std::string("cannot open the stage (") + error.what() + "): a new empty one is shown";
        opened = false;
    }
    if (opened) {
        try {
            lines = readSwitchLines(stage, columns(), rows());
            savedGimmicks = switchLinesText(lines);
        } catch (const std::exception& error) {
            message = std::string("cannot read the switch lines (") + error.what() + "): none are shown";
            opened = false;
        }
    }
    if (opened) message = "opened " + stages::mapPath(stage) + ": " + std::to_string(columns()) + " columns";
    recheck();
}

void stageEditor::state::recheck() {
    problems = checkStageText(stage, stageGridText(grid), switchLinesText(lines));
    errors = static_cast<int>(std::count_if(problems.begin(), problems.end(),
                                            [](const std::string& p) { return !isStageWarning(p); }));
}

bool stageEditor::state::unsaved() const {
    return !opened || stageGridText(grid) != savedMap || switchLinesText(lines) != savedGimmicks;
}

void stageEditor::state::pushUndo(snapshot before) {
    undo.push_back(std::move(before));
    redo.clear();
    saveAnyway = false;
    quitAnyway = false;
}

void stageEditor::state::step(std::vector<snapshot>& source, std::vector<snapshot>& target) {
    if (source.empty()) return;
    target.push_back(snapshot{grid, lines});
    grid = std::move(source.back().grid);
    lines = std::move(source.back().lines);
    source.pop_back();
    saveAnyway = false;
    recheck();
}

void stageEditor::state::save() {
    if (errors > 0 && !saveAnyway) {
        message = "the game would refuse this stage (" + std::to_string(errors) +
                  " problems): ctrl+s again saves it anyway";
        saveAnyway = true;
        return;
    }
    saveAnyway = false;
    const std::string problem = writeStageFiles(stage, grid, lines);
    if (!problem.empty()) {
        message = "not saved: " + problem;
        return;
    }
    savedMap = stageGridText(grid);
    savedGimmicks = switchLinesText(lines);
    opened = true;
    message = "saved " + stages::mapPath(stage) + " and " + stages::gimmickPath(stage);
}

void stageEditor::state::readKeys() {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (plat().keyDown(codes[i]) != 0) ++held[i];
        else held[i] = 0;
    }
}

void stageEditor::state::paint(int column, int row, int code) {
    if (row < 0 || row >= rows() || column < 0) return;
    auto& cells = grid[static_cast<std::size_t>(row)];
    if (column >= static_cast<int>(cells.size())) return;
    std::int32_t& target = cells[static_cast<std::size_t>(column)];
    if (target == code) return;
    if (!strokeChanged) {
        pushUndo(strokeStart);
        strokeChanged = true;
    }
    target = code;
    message = "column " + std::to_string(column) + ", row " + std::to_string(row) + ": " + codeName(code);
    recheck();
}

// Adds the selected switch's line for the cell, or takes it away when there is one.
void stageEditor::state::toggleLine(int column, int row) {
    if (switchColumn < 0) {
        message = "choose a switch first: K over a switch cell";
        return;
    }
    pushUndo(snapshot{grid, lines});
    const std::string name = std::to_string(switchColumn);
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const switchLine& line) {
        return line.switchColumn == name && line.column == column && line.row == row;
    });
    if (found != lines.end()) {
        lines.erase(found);
        message = "the switch in column " + name + " no longer rewrites column " + std::to_string(column) + ", row " +
                  std::to_string(row);
    } else {
        lines.push_back(switchLine{name, selected, column, row});
        message = "the switch in column " + name + " makes column " + std::to_string(column) + ", row " +
                  std::to_string(row) + " " + codeName(selected);
    }
    recheck();
}

void stageEditor::state::resize(int delta) {
    const int width = columns() + delta;
    if (width < narrowestStage || width > widestStage) {
        message = "a stage is " + std::to_string(narrowestStage) + " to " + std::to_string(widestStage) +
                  " columns wide";
        return;
    }
    pushUndo(snapshot{grid, lines});
    for (auto& row : grid) row.resize(static_cast<std::size_t>(width), 0);
    message = "the stage is " + std::to_string(width) + " columns wide";
    scrollBy(0);
    recheck();
}

void stageEditor::state::scrollBy(int columnsToMove) {
    scroll = std::clamp(scroll + columnsToMove, 0, std::max(0, columns() - shownColumns));
}

bool stageEditor::state::overPanel(int y) const {
    return panel != panelPlace::hidden && y >= panelTop() && y < panelTop() + panelHeight;
}

void stageEditor::state::edit(fwSequence& scene) {
    int mouseX = 0;
    int mouseY = 0;
    plat().getMousePosition(mouseX, mouseY);
    const int buttons = plat().getMouseButtons();
    const int column = scroll + mouseX / cellSize;
    const int row = mouseY / cellSize;
    const bool inStage = mouseX >= 0 && mouseX < screenWidth && mouseY >= 0 && mouseY < screenHeight &&
                         column < columns() && row < rows();

    if (const int wheel = plat().takeWheel(); wheel != 0) {
        if (overPanel(mouseY)) selected = ((selected - wheel) % codeCount + codeCount) % codeCount;
        else scrollBy(-wheel);
    }
    if (repeating(key::left)) scrollBy(-1);
    if (repeating(key::right)) scrollBy(1);
    if (repeating(key::pageUp)) scrollBy(-shownColumns);
    if (repeating(key::pageDown)) scrollBy(shownColumns);
    if (pressed(key::home)) scrollBy(-columns());
    if (pressed(key::end)) scrollBy(columns());
    if (repeating(key::a)) selected = (selected + codeCount - 1) % codeCount;
    if (repeating(key::d)) selected = (selected + 1) % codeCount;
    if (pressed(key::tab)) panel = panel == panelPlace::top ? panelPlace::bottom
                                  : panel == panelPlace::bottom ? panelPlace::hidden
                                                                : panelPlace::top;
    if (repeating(key::wider)) resize(1);
    if (repeating(key::narrower)) resize(-1);
    if (ctrl() && repeating(key::z)) {
        if (shift()) step(redo, undo);
        else step(undo, redo);
        message = "undo: " + std::to_string(undo.size()) + " left, redo: " + std::to_string(redo.size());
    }
    if (ctrl() && repeating(key::y)) {
        step(redo, undo);
        message = "undo: " + std::to_string(undo.size()) + " left, redo: " + std::to_string(redo.size());
    }
    if (ctrl() && pressed(key::s)) save();
    if (pressed(key::k) && inStage) {
        const int code = grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        if (code == static_cast<int>(cell::switchCell) && switchColumn != column) {
            switchColumn = column;
            message = "switch in column " + std::to_string(column) + ": L over a cell makes it the chosen code";
        } else {
            switchColumn = -1;
            message = "no switch chosen";
        }
    }
    if (pressed(key::l) && inStage) toggleLine(column, row);
    if (pressed(key::v)) startSolving();
    if (pressed(key::r)) keepClears();
    if (pressed(key::g)) {
        if (!answered || !answer.solved) {
            message = "no plan to play: V asks the solver for one";
        } else if (answerFor != stageText()) {
            message = "the stage changed since the solver's answer: V asks again";
        } else {
            startPlay(false, column, row);
            if (playing) {
                plan = &answer.plan;
                nextClick = 0;
                // Each click as a replay gives it: the pointer first, the button down, then up.
                for (const solverClick& click : answer.plan) {
                    const char* button = click.ramp ? "right" : "left";
                    script += std::to_string(click.frame - 8) + " mouse " + std::to_string(click.mouseX) + " " +
                              std::to_string(click.mouseY) + "\n" + std::to_string(click.frame - 6) + " press " +
                              button + "\n" + std::to_string(click.frame) + " release " + button + "\n";
                }
                message = "playing the solver's plan (" + std::to_string(answer.blocks) + " blocks): Esc returns";
            }
            return;
        }
    }
    if (pressed(key::p) && !ctrl()) {
        startPlay(shift(), column, row);
        return;
    }
    if (pressed(key::escape)) {
        if (unsaved() && !quitAnyway) {
            message = "unsaved changes: Esc again quits without saving, ctrl+s saves";
            quitAnyway = true;
        } else {
            scene.exitRequested = true;
        }
    }

    // The mouse: left paints the chosen code, right erases, middle picks the code under it.
    const bool leftDown = (buttons & mouseLeft) != 0;
    const bool rightDown = (buttons & mouseRight) != 0;
    const bool middleDown = (buttons & mouseMiddle) != 0;
    const bool pressedNow = (leftDown || rightDown) && (buttonsBefore & (mouseLeft | mouseRight)) == 0;
    if (pressedNow && overPanel(mouseY)) {
        // A click on the palette chooses a code.
        const int slot = (mouseX - paletteLeft) / paletteStep;
        if (mouseX >= paletteLeft && slot < codeCount && mouseY < panelTop() + paletteStep + 4) selected = slot;
        strokeOpen = false;
    } else if (pressedNow && inStage) {
        strokeOpen = true;
        strokeChanged = false;
        strokeStart = snapshot{grid, lines};
    }
    if (!leftDown && !rightDown) strokeOpen = false;
    if (strokeOpen && inStage && !overPanel(mouseY)) paint(column, row, leftDown ? selected : 0);
    if (middleDown && (buttonsBefore & mouseMiddle) == 0 && inStage && !overPanel(mouseY)) {
        selected = std::clamp(static_cast<int>(grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]),
                              0, lastCode);
    }
    buttonsBefore = buttons;
    draw(mouseX, mouseY);
}

void stageEditor::state::startPlay(bool fromPointer, int column, int row) {
    if (errors > 0) {
        message = "cannot play: " + problems.front();
        for (const std::string& problem : problems) {
            if (!isStageWarning(problem)) {
                message = "cannot play: " + problem;
                break;
            }
        }
        return;
    }
    const int width = columns();
    if (fromPointer && (column < 0 || column >= width - 1 || row < 1 || row >= rows() - 1)) {
        message = "point at a cell inside the stage to play from it";
        return;
    }
    scrollBeforePlay = scroll;
    playFromColumn = fromPointer ? column : -1;
    play = stageInPlay{};
    if (fromPointer) play.startAt(grid, lines, playLives, column, row);
    else play.start(grid, lines, playLives);
    scenery->setStage(stage);
    const bool secondForest = stages::forestOf(stage) == stages::forest::second;
    const std::string musicPath =
        std::string(names::soundDir) + (secondForest ? names::tenseMusic : names::calmMusic);
    plat().deleteSound(music);
    music = plat().loadSound(musicPath);
    if (music != -1) {
        plat().setSoundVolume(musicVolume, music);
        plat().playSound(music, soundMode::loop, true);
    }
    playFrames = 0;
    plan = nullptr;
    recording = !fromPointer;
    script.clear();
    scriptX = scriptY = -100000;
    scriptButtons = 0;
    buttonsBefore = plat().getMouseButtons();
    playing = true;
    message = fromPointer ? "playing from column " + std::to_string(column) + ", row " + std::to_string(row) +
                                ": Esc returns"
                          : "playing from the start sign: Esc returns";
}

void stageEditor::state::playFrame() {
    if (pressed(key::escape)) {
        stopPlay("stopped at frame " + std::to_string(playFrames));
        return;
    }
    ++playFrames;
    frameInput input;
    plat().getMousePosition(input.mouseX, input.mouseY);
    const int buttons = plat().getMouseButtons();
    input.releasedLeft = (buttonsBefore & mouseLeft) != 0 && (buttons & mouseLeft) == 0;
    input.releasedRight = (buttonsBefore & mouseRight) != 0 && (buttons & mouseRight) == 0;
    buttonsBefore = buttons;
    if (recording && plan == nullptr) recordFrame(input.mouseX, input.mouseY, buttons);
    if (play.her.failing) input = frameInput{input.mouseX, input.mouseY, false, false};
    if (plan != nullptr) {
        // The plan's clicks in their frames, and no pointer between them, as the solver played it.
        input = frameInput{};
        if (nextClick < plan->size() && (*plan)[nextClick].frame == playFrames) {
            const solverClick& click = (*plan)[nextClick++];
            input = frameInput{click.mouseX, click.mouseY, !click.ramp, click.ramp};
        }
    }
    play.stepToPicture(input);
    const frameOutcome& soFar = play.outcome();
    if (!soFar.failingFrame) scenery->scroll(soFar.layersFollow);
    view->draw(play, *scenery);
    text(8, screenHeight - lineHeight - 4, message, white);
    const frameOutcome outcome = play.finishStep();
    const int herColumn = cellOf(play.her.x);
    if (outcome.cleared) {
        stopPlay("cleared in " + std::to_string(playFrames) + " frames");
        if (recording) {
            clearedScript = script;
            clearedFor = stageText();
            message += ": R keeps it as the stage's replay";
        }
    }
    else if (outcome.failed || outcome.gameOver) stopPlay("she failed in column " + std::to_string(herColumn));
}

// A line whenever the pointer or a button changed, as komorebi-sim play records.
void stageEditor::state::recordFrame(int mouseX, int mouseY, int buttons) {
    const std::string frame = std::to_string(playFrames);
    if (mouseX != scriptX || mouseY != scriptY)
        script += frame + " mouse " + std::to_string(mouseX) + " " + std::to_string(mouseY) + "\n";
    scriptX = mouseX;
    scriptY = mouseY;
    for (const auto& [bit, name] : {std::pair{mouseLeft, "left"}, std::pair{mouseRight, "right"}}) {
        if ((buttons & bit) != (scriptButtons & bit))
            script += frame + ((buttons & bit) != 0 ? " press " : " release ") + name + "\n";
    }
    scriptButtons = buttons;
}

void stageEditor::state::keepClears() {
    if (clearedScript.empty()) {
        message = "no play to keep: clear the stage from its start sign first (P, or G for the solver's plan)";
    } else if (clearedFor != stageText()) {
        message = "the stage changed since that play: play it again";
    } else if (unsaved()) {
        message = "save first (ctrl+s): the replay names the saved stage files";
    } else if (!keepReplay) {
        message = "this program cannot keep replays";
    } else {
        message = keepReplay(stage, clearedScript);
    }
}

void stageEditor::state::startSolving() {
    if (!solver) {
        message = "this program has no solver: komorebi-sim solve --stage N";
        return;
    }
    if (solving.joinable()) {
        stopSolving = true;
        message = "stopping the solver";
        return;
    }
    if (errors > 0) {
        message = "the stage check has errors: nothing to solve";
        return;
    }
    stageInPlay start;
    start.start(grid, lines, playLives);
    answerFor = stageText();
    answered = false;
    stopSolving = false;
    solved = false;
    solving = std::thread([this, start] {
        solverAnswer found;
        try {
            found = solver(start, [this] { return stopSolving.load(); });
        } catch (...) {
            found = solverAnswer{};
        }
        answer = std::move(found);
        solved = true;
    });
    message = "solving in the background: V stops it";
}

void stageEditor::state::checkSolver() {
    if (!solving.joinable() || !solved) return;
    solving.join();
    answered = true;
    if (answer.solved) {
        message = "solvable with " + std::to_string(answer.blocks) + (answer.blocks == 1 ? " block" : " blocks") +
                  (answer.fewest ? " (the fewest)" : " (fewer not ruled out)") + ": G plays the plan";
    } else if (answer.exhausted) {
        message = "not solvable: no plan clears this stage";
    } else {
        message = "no answer: the solver stopped before it found a plan";
    }
}

void stageEditor::state::stopSolver() {
    if (!solving.joinable()) return;
    stopSolving = true;
    solving.join();
}

void stageEditor::state::stopPlay(const std::string& why) {
    plat().stopSound(music);
    playing = false;
    scroll = scrollBeforePlay;
    scenery->setStage(stage);  // the layers as they stood before the play
    message = (playFromColumn >= 0 ? "played from column " + std::to_string(playFromColumn) : std::string("played")) +
              ": " + why;
}

const std::string& stageEditor::state::firstFinding() const {
    for (const std::string& problem : problems) {
        if (!isStageWarning(problem)) return problem;
    }
    return problems.front();
}

namespace {

// The cell a finding names ("... (row R), column C: ..."), if it names one.
bool findingCell(const std::string& finding, int& column, int& row) {
    const std::size_t at = finding.find("(row ");
    if (at == std::string::npos) return false;
    return std::sscanf(finding.c_str() + at, "(row %d), column %d", &row, &column) == 2;
}

}  // namespace

void stageEditor::state::drawPicture(int code, float centreX, float centreY) const {
    const char* key = pictureKey(code);
    if (key == nullptr) return;
    drawEntryFrame(findImage(images, key), 0, centreX, centreY, false);
}

void stageEditor::state::draw(int mouseX, int mouseY) const {
    scenery->draw();
    const int viewLeft = scroll * cellSize;
    drawTerrain(images, grid, scroll, scroll + shownColumns + 1, viewLeft);
    const int last = std::min(columns(), scroll + shownColumns + 1);
    for (int r = 0; r < rows(); ++r) {
        const auto& cells = grid[static_cast<std::size_t>(r)];
        for (int c = scroll; c < last && c < static_cast<int>(cells.size()); ++c) {
            const int code = cells[static_cast<std::size_t>(c)];
            const int x = c * cellSize - viewLeft;
            const int y = r * cellSize;
            if (code < 0 || code > lastCode) {
                plat().drawBox(x, y, x + cellSize, y + cellSize, red, 120);
                text(x + 2, y + 8, std::to_string(code), white);
            } else if (terrainKey(cellCode(code)) == nullptr) {
                drawPicture(code, static_cast<float>(x + cellSize / 2), static_cast<float>(y + cellSize / 2));
            }
        }
    }
    // The light grid.
    for (int c = scroll; c <= last; ++c) {
        const int x = c * cellSize - viewLeft;
        plat().drawBox(x, 0, x + 1, screenHeight, white, c % 5 == 0 ? 90 : 40);
    }
    for (int r = 1; r < rows(); ++r) plat().drawBox(0, r * cellSize, screenWidth, r * cellSize + 1, white, 40);
    // Beyond the last column.
    if (const int end = columns() * cellSize - viewLeft; end < screenWidth)
        plat().drawBox(end, 0, screenWidth, screenHeight, black, 150);
    // The chosen switch and the cells its lines rewrite.
    if (switchColumn >= 0) {
        const std::string name = std::to_string(switchColumn);
        for (const switchLine& line : lines) {
            if (line.switchColumn != name) continue;
            const int x = line.column * cellSize - viewLeft;
            const int y = line.row * cellSize;
            plat().drawBox(x, y, x + cellSize, y + cellSize, orange, 70);
            outline(x, y, x + cellSize, y + cellSize, orange, 255);
            text(x + 3, y + 14, std::to_string(line.value), white);
        }
        for (int r = 0; r < rows(); ++r) {
            if (grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(switchColumn)] != 12) continue;
            const int x = switchColumn * cellSize - viewLeft;
            outline(x - 1, r * cellSize - 1, x + cellSize + 1, r * cellSize + cellSize + 1, yellow, 255);
        }
    }
    // The cell the first finding names.
    if (int badColumn = 0, badRow = 0; !problems.empty() && findingCell(firstFinding(), badColumn, badRow)) {
        const int x = badColumn * cellSize - viewLeft;
        const unsigned colour = isStageWarning(firstFinding()) ? yellow : red;
        outline(x - 2, badRow * cellSize - 2, x + cellSize + 2, badRow * cellSize + cellSize + 2, colour, 255);
        outline(x - 1, badRow * cellSize - 1, x + cellSize + 1, badRow * cellSize + cellSize + 1, colour, 255);
    }
    // The cell under the pointer.
    const int column = scroll + mouseX / cellSize;
    const int row = mouseY / cellSize;
    if (!overPanel(mouseY) && mouseX >= 0 && mouseX < screenWidth && column < columns() && row >= 0 && row < rows()) {
        const int x = column * cellSize - viewLeft;
        outline(x, row * cellSize, x + cellSize, row * cellSize + cellSize, yellow, 255);
        outline(x + 1, row * cellSize + 1, x + cellSize - 1, row * cellSize + cellSize - 1, black, 160);
    }
    if (panel != panelPlace::hidden) drawPanel(mouseX, mouseY);
}

void stageEditor::state::drawPanel(int mouseX, int mouseY) const {
    const int top = panelTop();
    plat().drawBox(0, top, screenWidth, top + panelHeight, 0x102018, 200);
    // The palette: every code, the chosen one framed.
    for (int code = 0; code < codeCount; ++code) {
        const int x = paletteLeft + code * paletteStep;
        const int y = top + 2;
        plat().drawBox(x, y, x + cellSize + 2, y + cellSize + 2, 0x5A7868, 255);
        if (code == 0) {
            plat().drawBox(x + 1, y + 1, x + cellSize + 1, y + cellSize + 1, 0x283830, 255);
            text(x + 5, y + 9, "del", grey);
        }
        drawPicture(code, static_cast<float>(x + 1 + cellSize / 2), static_cast<float>(y + 1 + cellSize / 2));
        if (code == selected) {
            outline(x - 2, y - 2, x + cellSize + 4, y + cellSize + 4, yellow, 255);
            outline(x - 1, y - 1, x + cellSize + 3, y + cellSize + 3, yellow, 255);
        }
    }
    const int right = paletteLeft + codeCount * paletteStep + 4;
    text(right, top + 2, std::to_string(selected) + " " + codeName(selected), yellow);
    text(right, top + 19, "stage " + std::to_string(stage), white);

    // Status: the stage, the cell under the pointer, and whether it is saved.
    std::string status = std::to_string(columns()) + " x " + std::to_string(rows());
    const int column = scroll + mouseX / cellSize;
    const int row = mouseY / cellSize;
    if (!overPanel(mouseY) && column >= 0 && column < columns() && row >= 0 && row < rows()) {
        const int code = grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        status += "   column " + std::to_string(column) + ", row " + std::to_string(row) + ": " + codeName(code);
    }
    if (switchColumn >= 0) status += "   switch " + std::to_string(switchColumn);
    text(paletteLeft, top + 40, status, white);
    const bool changed = unsaved();
    text(screenWidth - 70, top + 40, changed ? "unsaved" : "saved", changed ? orange : green);

    // The newest message, then the stage check's first finding (errors before warnings).
    text(paletteLeft, top + 40 + lineHeight, message, white);
    if (problems.empty()) {
        text(paletteLeft, top + 40 + 2 * lineHeight, "stage check: no findings", green);
    } else {
        const std::string& first = firstFinding();
        const std::string count = std::to_string(problems.size()) + (problems.size() == 1 ? " finding: " : " findings: ");
        // The folder is the same for every finding: the file's own name is enough here.
        const std::string folder = std::string(names::textDir) + "/";
        const std::string shown = first.rfind(folder, 0) == 0 ? first.substr(folder.size()) : first;
        text(paletteLeft, top + 40 + 2 * lineHeight, count + shown, isStageWarning(first) ? yellow : red);
    }

    // Column numbers, every column (every other one from 100 on, where three digits fill a cell).
    const int numbersTop = top + panelHeight - 17;
    for (int c = scroll; c < scroll + shownColumns && c < columns(); ++c) {
        if (c >= 100 && c % 2 != 0) continue;
        text((c - scroll) * cellSize + 2, numbersTop, std::to_string(c), c % 5 == 0 ? yellow : grey);
    }
}

stageEditor::stageEditor(int stageNumber, stageSolver solver, replayKeeper keepReplay)
    : state_(std::make_unique<state>()) {
    state& s = *state_;
    s.stage = stageNumber;
    s.solver = std::move(solver);
    s.keepReplay = std::move(keepReplay);
    plat().showMouseCursor(1);
    registerGamePlayImages(s.images);
    s.scenery = std::make_unique<background>(&s.images);
    s.scenery->setStage(stageNumber);
    s.view = std::make_unique<stageView>(s.images);
    s.open();
}

stageEditor::~stageEditor() {
    state_->stopSolver();
    if (state_->music != -1) plat().deleteSound(state_->music);
    state_->view.reset();
    state_->scenery.reset();
    releaseImages(state_->images);
}

void stageEditor::update() {
    state& s = *state_;
    s.readKeys();
    s.checkSolver();
    if (s.playing) s.playFrame();
    else s.edit(*this);
}

bool stageEditor::holdsClose() {
    state& s = *state_;
    if (!s.unsaved() || s.quitAnyway) return false;
    s.message = "unsaved changes: close again to quit without saving, ctrl+s saves";
    s.quitAnyway = true;
    return true;
}

const stageGrid& stageEditor::grid() const { return state_->grid; }
const std::vector<switchLine>& stageEditor::switchLines() const { return state_->lines; }
bool stageEditor::unsaved() const { return state_->unsaved(); }
bool stageEditor::playing() const { return state_->playing; }
const std::vector<std::string>& stageEditor::problems() const { return state_->problems; }
const std::string& stageEditor::message() const { return state_->message; }

}  // namespace komorebi
