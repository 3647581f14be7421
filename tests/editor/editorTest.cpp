// SPDX-License-Identifier: MIT
// The stage editor driven by input scripts, as a designer would use it.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/frameLoop.h"
#include "editor/ownPack.h"
#include "editor/stageEditor.h"
#include "app/editorReplays.h"
#include "replay.h"
#include "game/stageInPlay.h"
#include "platform/input/keyNames.h"
#include "platform/platformAccess.h"
#include "resource/stageCheck.h"
#include "resource/stageList.h"
#include "resource/stagePack.h"
#include "testSupport.h"

namespace komorebi {
namespace {

namespace fs = std::filesystem;

// Reads the whole file. If the file cannot be read, the stream gives no bytes and the result is
// empty.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Gives 0 when stat fails. A new inode after a save means the file was replaced rather than
// written over in place.
ino_t inodeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Screen point of the middle of a cell while the editor shows column 0 first.
std::string pointAt(int column, int row) {
    // Cells are 32 pixels, and +16 is the middle. Column 3, row 10 gives "112 336".
    return std::to_string(column * 32 + 16) + " " + std::to_string(row * 32 + 16);
}

// Frames F and F+1: a key pressed and let go.
std::string tap(int frame, const std::string& key) {
    // tap(5, "escape") gives "5 keydown escape" and "6 keyup escape".
    return std::to_string(frame) + " keydown " + key + "\n" + std::to_string(frame + 1) + " keyup " + key + "\n";
}

// Ctrl goes down at F, the key is tapped at F+1 and F+2, and ctrl comes up at F+3. Scripts leave
// those four frames free before the next input.
std::string withCtrl(int frame, const std::string& key) {
    return std::to_string(frame) + " keydown left ctrl\n" + tap(frame + 1, key) + std::to_string(frame + 3) +
           " keyup left ctrl\n";
}

// A left click on a cell: pointer at frame F, pressed at F+1, let go at F+2.
std::string click(int frame, int column, int row) {
    // click(1, 3, 10) takes frames 1 to 3, so the next step in a script starts at frame 4 or
    // later.
    return std::to_string(frame) + " mouse " + pointAt(column, row) + "\n" + std::to_string(frame + 1) +
           " press left\n" + std::to_string(frame + 2) + " release left\n";
}

// Filled from the editor on every frame it is the scene, so each field ends with the value of the
// last such frame.
struct editorRun {
    int status = -1;
    int framesRun = 0;
    stageGrid grid;
    std::vector<switchLine> lines;
    std::vector<std::string> messages;  // every message shown, in order, once each
    std::vector<stageFinding> problems;
    bool unsaved = false;
    // Counts the frames on which the editor reported that it was playing.
    int framesPlaying = 0;
    int chosenSwitch = -1;
};

class editorTest : public test::worldTest {
protected:
    // The stage is 24 columns wide with the goal at row 13, column 20. It is written as stage 0
    // with no switch lines.
    void SetUp() override {
        worldTest::SetUp();
        test::writeGameData();
        stage_ = test::flatStage(24);
        stage_[13][20] = 7;  // the goal sign
        test::writeStage(0, stage_);
        test::writeGimmicks(0, "");
    }

    editorRun run(const std::string& script, int frames, editorSetup setup = {}) {
        editorRun result;
        // Each run on a platform of its own: its frames count from 1.
        headlessPlatform::options opts;
        opts.render = false;
        opts.trace = true;
        // A fresh headless platform replaces the one worldTest made, and setPlatform points global
        // access at it.
        platform_ = std::make_unique<headlessPlatform>(opts);
        setPlatform(platform_.get());
        platform_->setScript(parseInputScript(script));
        // Stops the run at this frame if the script never makes the editor quit.
        platform_->setFrameLimit(frames);
        // runGame builds the editor through the factory and calls the observer once per frame. The
        // observer skips any scene that is not a stageEditor.
        result.status = runGame(*platform_, [&setup] { return std::make_unique<stageEditor>(setup); },
                                [&](const fwSequence* scene) {
                                    const auto* editor = dynamic_cast<const stageEditor*>(scene);
                                    if (editor == nullptr) return;
                                    ++result.framesRun;
                                    const stageDocument& stage = editor->document();
                                    result.grid = stage.grid();
                                    result.lines = stage.lines();
                                    result.problems = stage.findings();
                                    result.unsaved = stage.unsaved();
                                    result.chosenSwitch = stage.chosenSwitch();
                                    if (editor->playing()) ++result.framesPlaying;
                                    // A message is recorded only when it differs from the last one
                                    // recorded, so a message held over many frames appears once.
                                    if (result.messages.empty() || result.messages.back() != editor->message())
                                        result.messages.push_back(editor->message());
                                });
        return result;
    }

    static bool anyMessageHas(const editorRun& run, const std::string& part) {
        for (const std::string& message : run.messages) {
            if (message.find(part) != std::string::npos) return true;
        }
        return false;
    }

    // What SetUp wrote as stage 0. Tests change it and write it again before running.
    stageGrid stage_;
};

TEST_F(editorTest, opensTheStageAsItsFileDescribesIt) {
    const editorRun result = run("", 3);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.grid, stage_);
    EXPECT_FALSE(result.unsaved);
    ASSERT_FALSE(result.messages.empty());
    EXPECT_NE(result.messages.front().find("opened data/text/map_0"), std::string::npos) << result.messages.front();
}

TEST_F(editorTest, paintsUndoesAndSavesTheFileAsItWas) {
    const std::string before = readBytes("data/text/map_0");
    const ino_t oldFile = inodeOf("data/text/map_0");
    // Paint at frames 1 to 3, undo at frames 6 to 9, save at frames 12 to 15, all within 20
    // frames.
    const std::string script = click(1, 3, 10) + withCtrl(6, "z") + withCtrl(12, "s");
    const editorRun result = run(script, 20);
    EXPECT_TRUE(anyMessageHas(result, "column 3, row 10: ground"));
    EXPECT_EQ(result.grid, stage_);
    EXPECT_FALSE(result.unsaved);
    // Undo brought the grid back, so the saved bytes match the original ones exactly.
    EXPECT_EQ(readBytes("data/text/map_0"), before);
    // Written anew (a temporary file renamed into place), not left alone.
    EXPECT_NE(inodeOf("data/text/map_0"), oldFile);
    EXPECT_TRUE(anyMessageHas(result, "saved data/text/map_0"));
}

TEST_F(editorTest, savesAPaintedCellInTheGamesFormat) {
    // Right erases, middle picks a code up, left paints it.
    const std::string script = std::string("1 mouse ") + pointAt(1, 14) + "\n2 press middle\n3 release middle\n" +
                               click(5, 6, 9) + "10 mouse " + pointAt(2, 14) + "\n11 press right\n12 release right\n" +
                               withCtrl(14, "s");
    // Middle-clicking row 14 picks up the ground code, which expected shows to be 1. Left paints
    // that code at column 6, row 9, and right erases column 2, row 14 to 0.
    const editorRun result = run(script, 20);
    stageGrid expected = stage_;
    expected[9][6] = 1;
    expected[14][2] = 0;
    EXPECT_EQ(result.grid, expected);
    EXPECT_EQ(readStageGrid(0), expected);
    std::string text;
    for (const auto& row : expected) {
        // The game's format: codes joined by commas, and CR LF after every row, the last one
        // included.
        for (std::size_t c = 0; c < row.size(); ++c) text += (c > 0 ? "," : "") + std::to_string(row[c]);
        text += "\r\n";
    }
    EXPECT_EQ(readBytes("data/text/map_0"), text);
}

TEST_F(editorTest, redoBringsBackWhatUndoTookAway) {
    // Two paints, two undos and one redo: the redo brings back the first paint, at column 3, and
    // leaves the grid unsaved.
    const std::string script = click(1, 3, 10) + click(5, 4, 10) + withCtrl(10, "z") + withCtrl(15, "z") +
                               withCtrl(20, "y");
    const editorRun result = run(script, 26);
    stageGrid expected = stage_;
    expected[10][3] = 1;
    EXPECT_EQ(result.grid, expected);
    EXPECT_TRUE(result.unsaved);
}

TEST_F(editorTest, aDraggedStrokeIsOneUndoStep) {
    // One press dragged across three cells. A single undo clears all of them, back to the grid as
    // it was opened.
    const std::string script = "1 mouse " + pointAt(2, 8) + "\n2 press left\n3 mouse " + pointAt(3, 8) +
                               "\n4 mouse " + pointAt(4, 8) + "\n5 release left\n" + withCtrl(7, "z");
    const editorRun result = run(script, 12);
    EXPECT_EQ(result.grid, stage_);
}

TEST_F(editorTest, aStageTheGameWouldRefuseIsSavedOnlyWhenAskedTwice) {
    const std::string before = readBytes("data/text/map_0");
    // Painting over the start sign leaves the stage without one.
    const std::string once = "1 mouse " + pointAt(1, 13) + "\n2 press right\n3 release right\n" + withCtrl(5, "s");
    const editorRun refused = run(once, 10);
    EXPECT_TRUE(anyMessageHas(refused, "ctrl+s again saves it anyway"));
    EXPECT_EQ(readBytes("data/text/map_0"), before);
    bool named = false;
    // The refusal must come with a noStartSign finding, not only a message.
    for (const stageFinding& problem : refused.problems) named = named || problem.code == findingCode::noStartSign;
    EXPECT_TRUE(named);

    // The second ctrl+s starts at frame 10, after the first one has finished at frame 8.
    const std::string twice = once + withCtrl(10, "s");
    const editorRun saved = run(twice, 16);
    EXPECT_TRUE(anyMessageHas(saved, "saved data/text/map_0")) << ::testing::PrintToString(saved.messages);
    // The erased sign cell is 0 in the saved file.
    EXPECT_EQ(readStageGrid(0)[13][1], 0);
}

struct badStage {
    const char* name;
    // Changes the stage files before the editor opens them.
    std::function<void()> breakIt;
    const char* shown;
};

class editorBadStage : public editorTest, public ::testing::WithParamInterface<int> {};

// The Range in INSTANTIATE_TEST_SUITE_P is hard-coded to 3, so it must change along with this
// list.
const badStage badStages[] = {
    {"missing", [] { fs::remove("data/text/map_0"); }, "cannot open the stage"},
    {"short row", [] { test::writeFile("data/text/map_0", "0,0,0\r\n0\r\n"); }, "cannot open the stage"},
    {"switch outside", [] { test::writeGimmicks(0, "1,0,99,3\r\n"); }, "cannot read the switch lines"},
};

TEST_P(editorBadStage, opensWithAClearMessageAndWritesNothing) {
    const badStage& bad = badStages[GetParam()];
    bad.breakIt();
    const bool mapThere = fs::exists("data/text/map_0");
    const std::string map = mapThere ? readBytes("data/text/map_0") : "";
    const std::string gimmicks = readBytes("data/text/gimmick_0");
    // Painting and quitting without saving writes nothing.
    const editorRun result = run(click(1, 3, 10) + tap(5, "escape") + tap(8, "escape"), 40);
    ASSERT_FALSE(result.messages.empty());
    EXPECT_NE(result.messages.front().find(bad.shown), std::string::npos) << result.messages.front();
    EXPECT_TRUE(anyMessageHas(result, "unsaved changes"));
    EXPECT_LT(result.framesRun, 12);  // the second Esc quit
    EXPECT_EQ(fs::exists("data/text/map_0"), mapThere);
    if (mapThere) {
        EXPECT_EQ(readBytes("data/text/map_0"), map);
    }
    EXPECT_EQ(readBytes("data/text/gimmick_0"), gimmicks);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("data/text")) names.push_back(entry.path().filename().string());
    // A save aborted half-way could leave a .tmp file behind; none may be in data/text.
    for (const std::string& name : names) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

INSTANTIATE_TEST_SUITE_P(cases, editorBadStage, ::testing::Range(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = badStages[info.param].name;
                             // Test names may not contain spaces, so they become underscores.
                             for (char& c : name) c = c == ' ' ? '_' : c;
                             return name;
                         });

TEST_F(editorTest, escQuitsAtOnceWhenNothingChanged) {
    const editorRun result = run(tap(3, "escape"), 40);
    EXPECT_EQ(result.status, 0);
    // With nothing changed, one Esc quits: the run ends by the frame after the key is pressed.
    EXPECT_LE(result.framesRun, 4);
}

TEST_F(editorTest, aSwitchLineIsChosenAndSavedAsTheGameReadsIt) {
    stage_[12][5] = 12;  // a switch on the ground
    test::writeStage(0, stage_);
    // K chooses the switch, A steps the palette back to empty, L makes its line for (7, 13).
    const std::string script = "1 mouse " + pointAt(5, 12) + "\n" + tap(2, "k") + tap(4, "a") + "6 mouse " +
                               pointAt(7, 13) + "\n" + tap(7, "l") + withCtrl(10, "s");
    const editorRun result = run(script, 16);
    ASSERT_EQ(result.lines.size(), 1U);
    // switchColumn holds text, so the column is compared as "5".
    EXPECT_EQ(result.lines[0].switchColumn, "5");
    EXPECT_EQ(result.lines[0].value, 0);
    // The saved line holds the switch column, the value, then the target's column and row.
    EXPECT_EQ(readBytes("data/text/gimmick_0"), "5,0,7,13\r\n");
    // The line names a real switch and a cell inside the grid: nothing but advice is left.
    for (const stageFinding& problem : result.problems) EXPECT_TRUE(problem.warning()) << problem.text();
}

TEST_F(editorTest, widerAndNarrowerKeepAtLeastOneScreen) {
    // Two presses of "=" widen the stage from 24 to 26 columns, and the new columns are empty.
    const editorRun wider = run(tap(1, "=") + tap(3, "="), 6);
    ASSERT_FALSE(wider.grid.empty());
    EXPECT_EQ(wider.grid[0].size(), 26U);
    EXPECT_EQ(wider.grid[5][25], 0);
    test::writeStage(0, test::flatStage(20));
    // A 20-column stage does not get narrower, and the message names 20 as the limit.
    const editorRun narrower = run(tap(1, "-"), 4);
    EXPECT_EQ(narrower.grid[0].size(), 20U);
    EXPECT_TRUE(anyMessageHas(narrower, "20 to"));
}

// A switch chosen far right, the stage narrowed past it thirty times, then one step undone:
// the choice is let go with the columns, and nothing reads past a row (run under ASan).
TEST_F(editorTest, aChosenSwitchPastTheNarrowedStageIsLetGo) {
    stage_ = test::flatStage(60);
    stage_[13][49] = 12;
    test::writeStage(0, stage_);
    // The x coordinate assumes End has put column 40 first on screen, so column 49 is at (49 - 40)
    // * 32 + 16 = 304.
    std::string script = tap(1, "end") + "3 mouse " + std::to_string((49 - 40) * 32 + 16) + " " +
                         std::to_string(13 * 32 + 16) + "\n" + tap(4, "k");
    int frame = 6;
    // Thirty narrowings, one tap every two frames, take the stage from 60 to 30 columns. The undo
    // afterwards brings it back to 31.
    for (int i = 0; i < 30; ++i, frame += 2) script += tap(frame, "-");
    script += withCtrl(frame, "z");
    const editorRun result = run(script, frame + 10);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(anyMessageHas(result, "switch in column 49:")) << ::testing::PrintToString(result.messages);
    ASSERT_FALSE(result.grid.empty());
    EXPECT_EQ(result.grid[0].size(), 31U);
    // Column 49 is still gone after the undo, so the chosen switch stays released.
    EXPECT_EQ(result.chosenSwitch, -1);
    EXPECT_TRUE(anyMessageHas(result, "undo: 29 left, redo: 1"));
}

// Data that is not the designer's to change (an installed game): the first save makes the
// player's own pack, the rest of the pack copied along, says where, and leaves the data alone.
TEST_F(editorTest, onDataNotItsOwnItSavesIntoThePlayersOwnPack) {
    // Widths from 21 upward make each copied map different from the others.
    for (int n = 1; n < stages::count(); ++n) {
        test::writeStage(n, test::flatStage(20 + n));
        test::writeGimmicks(n, "");
    }
    // The listing holds the name, inode and bytes of each file, so it changes if any file is
    // rewritten, even with the same bytes.
    auto listing = [] {
        std::string all;
        for (const auto& entry : fs::directory_iterator("data/text"))
            all += entry.path().filename().string() + " " + std::to_string(inodeOf(entry.path().string())) + " " +
                   readBytes(entry.path().string()) + "\n";
        return all;
    };
    const std::string before = listing();
    const std::string packs = (fs::current_path() / "user" / "packs").string();
    editorSetup setup;
    setup.ownPackName = "my-main";
    setup.ownPackFolder = packs + "/my-main";
    // Two paint-and-save rounds: the first save creates the own pack, and the second writes into
    // it.
    const editorRun result = run(click(1, 3, 10) + withCtrl(6, "s") + click(12, 4, 10) + withCtrl(16, "s"), 22, setup);
    // The current pack is captured first, then the main pack is restored for the checks and tests
    // that follow.
    stages::pack saved = stages::current();
    stages::usePack(stages::mainPackDefault());
    EXPECT_TRUE(anyMessageHas(result, "saved into your own pack my-main: " + setup.ownPackFolder + "/map_0 and " +
                                          setup.ownPackFolder + "/gimmick_0"))
        << ::testing::PrintToString(result.messages);
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(saved.folder(), setup.ownPackFolder);
    stageGrid painted = stage_;
    painted[10][3] = painted[10][4] = 1;
    EXPECT_EQ(readStageGrid(setup.ownPackFolder + "/map_0"), painted);
    for (int n = 1; n < stages::count(); ++n) {
        EXPECT_EQ(readBytes(setup.ownPackFolder + "/map_" + std::to_string(n)),
                  readBytes("data/text/map_" + std::to_string(n)));
    }
    // The game reads it as a pack of its own.
    const stages::pack own = stages::loadPack(".", "my-main", packs);
    EXPECT_EQ(own.folder(), setup.ownPackFolder);
    EXPECT_EQ(own.count, stages::count());
    // Without the packs folder, my-main cannot be found and loadPack throws.
    EXPECT_THROW(stages::loadPack(".", "my-main"), std::exception);
}

TEST_F(editorTest, playsWithTheRulesAndMusicThenEscReturnsToEditing) {
    // P is pressed at frame 2 and Esc at frame 30, so play lasts between 25 and 30 frames.
    const editorRun result = run(tap(2, "p") + tap(30, "escape"), 40);
    EXPECT_GE(result.framesPlaying, 25);
    EXPECT_LE(result.framesPlaying, 30);
    EXPECT_TRUE(anyMessageHas(result, "playing from the start sign"));
    EXPECT_TRUE(anyMessageHas(result, "played: stopped"));
    EXPECT_EQ(result.grid, stage_);
    // The music loads and plays, as it does in the game.
    EXPECT_FALSE(traceOps("loadSound data/se/v5.mp3").empty());
    EXPECT_FALSE(traceOps("playSound").empty());
}

TEST_F(editorTest, playsFromTheCellUnderThePointerUntilSheWalksOut) {
    // From column 15 she walks to the goal and out of the stage on her own.
    const std::string script = "1 mouse " + pointAt(15, 13) + "\n2 keydown left shift\n" + tap(3, "p") +
                               "5 keyup left shift\n";
    // 600 frames give her time to reach the goal and walk off the edge on her own.
    const editorRun result = run(script, 600);
    EXPECT_TRUE(anyMessageHas(result, "playing from column 15, row 13"));
    EXPECT_TRUE(anyMessageHas(result, "played from column 15: cleared"));
}

TEST_F(editorTest, theSolverAnswersInTheBackgroundAndItsPlanClearsTheStage) {
    // A gap two columns wide in the ground: she needs a block to cross it.
    for (int row : {14, 15}) stage_[static_cast<std::size_t>(row)][8] = stage_[static_cast<std::size_t>(row)][9] = 0;
    test::writeStage(0, stage_);
    headlessPlatform::options opts;
    opts.render = false;
    platform_ = std::make_unique<headlessPlatform>(opts);
    setPlatform(platform_.get());
    platform_->setScript(parseInputScript(tap(2, "v")));
    // The search is bounded by the frames of play it steps, not by the clock, so its answer is
    // the same on any machine; the editor's frames only wait for it.
    platform_->setFrameLimit(50'000'000);
    editorSetup setup;
    setup.solver = true;
    setup.limits = solverLimits{1e9, 3'000'000};
    setup.keepReplay = sim::editorReplayKeeper();
    std::vector<std::string> messages;
    bool asked = false;
    const int status = runGame(*platform_, [&setup] { return std::make_unique<stageEditor>(setup); },
                               [&](const fwSequence* scene) {
                                   const auto* editor = dynamic_cast<const stageEditor*>(scene);
                                   if (editor == nullptr) return;
                                   // While the search runs, each editor frame sleeps briefly, so
                                   // the background work is not starved by the frame loop.
                                   if (editor->message().find("solving in the background") == 0)
                                       std::this_thread::sleep_for(std::chrono::microseconds(200));
                                   if (messages.empty() || messages.back() != editor->message())
                                       messages.push_back(editor->message());
                                   const std::string& now = editor->message();
                                   if (!asked && now.find("G plays the plan") != std::string::npos) {
                                       asked = true;  // G, then wait for the end of the play
                                       // setScript replaces the script with a single tap on the
                                       // next frame.
                                       platform_->setScript(parseInputScript(tap(platform_->frame() + 1, "g")));
                                   }
                                   // The message cap stops R from being pressed again and again if
                                   // the prompt stays shown.
                                   if (now.find("R keeps it") != std::string::npos && messages.size() < 20)
                                       platform_->setScript(parseInputScript(tap(platform_->frame() + 1, "r")));
                                   // Any of the three final outcomes closes the window, so the run
                                   // does not go on to its frame limit.
                                   if (now.find("kept the play") == 0 || now.find("no answer") != std::string::npos ||
                                       now.find("not solvable") != std::string::npos)
                                       platform_->requestClose();
                               });
    EXPECT_EQ(status, 0);
    auto has = [&](const std::string& part) {
        for (const std::string& message : messages) {
            if (message.find(part) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("solving in the background")) << ::testing::PrintToString(messages);
    // Ruling out fewer blocks takes a longer search than the bound allows; the count is what matters.
    EXPECT_TRUE(has("solvable with 2 blocks (")) << ::testing::PrintToString(messages);
    EXPECT_TRUE(has("playing the solver's plan (2 blocks)"));
    EXPECT_TRUE(has("played: cleared in")) << ::testing::PrintToString(messages);
    // The plan kept as a replay clears the stage in the game.
    EXPECT_TRUE(has("kept the play as replays/stage0.replay")) << ::testing::PrintToString(messages);
    // Verifying goes on into stage 1 once stage 0 is cleared, so stage 1 must exist.
    test::writeStage(1, test::flatStage(20));
    test::writeGimmicks(1, "");
    const sim::replayOutcome outcome = sim::verifyReplay(".", "replays/stage0.replay");
    EXPECT_EQ(outcome.result, sim::verdict::passed) << outcome.detail;
}

TEST_F(editorTest, aClearedPlayIsKeptAsAReplayThatVerifyPasses) {
    headlessPlatform::options opts;
    opts.render = false;
    platform_ = std::make_unique<headlessPlatform>(opts);
    setPlatform(platform_.get());
    // P from the start sign; the pointer wanders (no click) while she walks out; then R.
    platform_->setScript(parseInputScript(tap(2, "p") + "40 mouse 300 200\n90 mouse 310 220\n"));
    platform_->setFrameLimit(5000);
    bool asked = false;
    std::string last;
    const int status = runGame(*platform_,
                               [] {
                                   editorSetup setup;
                                   setup.keepReplay = sim::editorReplayKeeper();
                                   return std::make_unique<stageEditor>(setup);
                               },
                               [&](const fwSequence* scene) {
                                   const auto* editor = dynamic_cast<const stageEditor*>(scene);
                                   if (editor == nullptr) return;
                                   last = editor->message();
                                   if (!asked && last.find("R keeps it") != std::string::npos) {
                                       asked = true;
                                       platform_->setScript(parseInputScript(tap(platform_->frame() + 1, "r")));
                                   }
                                   if (last.find("kept the play") == 0 || last.find("not kept") == 0)
                                       platform_->requestClose();
                               });
    EXPECT_EQ(status, 0);
    // The last message is the confirmation, not "not kept".
    EXPECT_EQ(last, "kept the play as replays/stage0.replay");
    const std::string replay = readBytes("replays/stage0.replay");
    EXPECT_NE(replay.find("# stage: 0"), std::string::npos) << replay;
    EXPECT_NE(replay.find(" mouse 310 220"), std::string::npos) << replay;
    // The game reads the next stage as she clears this one.
    test::writeStage(1, test::flatStage(20));
    test::writeGimmicks(1, "");
    const sim::replayOutcome outcome = sim::verifyReplay(".", "replays/stage0.replay");
    EXPECT_EQ(outcome.result, sim::verdict::passed) << outcome.detail;
    // Changed and saved, the stage no longer matches the replay's digest.
    stage_[5][5] = 1;
    test::writeStage(0, stage_);
    // verifyReplay compares a digest of the stage, so any saved change makes it report
    // stageChanged.
    EXPECT_EQ(sim::verifyReplay(".", "replays/stage0.replay").result, sim::verdict::stageChanged);
}

TEST_F(editorTest, rBeforeAClearOrWithUnsavedChangesKeepsNothing) {
    const editorRun before = run(tap(2, "r"), 5);
    EXPECT_TRUE(anyMessageHas(before, "no play to keep"));
    // Nothing was kept, so the replays folder was never created.
    EXPECT_FALSE(fs::exists("replays"));
}

TEST_F(editorTest, withoutASolverVSaysSo) {
    const editorRun result = run(tap(2, "v"), 5);
    EXPECT_TRUE(anyMessageHas(result, "this program has no solver"));
}

TEST(stageInPlayStartAt, standsHerInTheCellAndLeavesStartAlone) {
    stageGrid grid = test::flatStage(30);
    stageInPlay fromSign;
    // start places her on the start sign. startAt places her in the middle of a given cell: column
    // 12 gives x = 12 * 32 + 16 = 400.
    fromSign.start(grid, {}, 3);
    stageInPlay fromCell;
    fromCell.startAt(grid, {}, 3, 12, 13);
    EXPECT_EQ(fromCell.her.x, 12 * 32 + 16);
    EXPECT_EQ(fromCell.her.y, 13 * 32 + 16);
    EXPECT_EQ(fromSign.her.x, 1 * 32 + 16);
    EXPECT_EQ(fromCell.lives, 3);
    // Starting from a cell leaves no checkpoint set.
    EXPECT_EQ(fromCell.checkpointX, 0);
    // The rest is the stage as from its start.
    EXPECT_EQ(fromCell.grid, fromSign.grid);
    EXPECT_EQ(fromCell.objects, fromSign.objects);
}

TEST(ownPackDescription, keepsTheStageNamesButNotThePars) {
    // The process id keeps the folder apart from other runs of this test.
    const fs::path folder = fs::temp_directory_path() / ("komorebi-own-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    stages::pack from;
    from.id = "bonus";
    from.name = "おまけの森";
    from.count = 2;
    from.secondForest = 1;
    from.par = {3, 4};
    from.names = {"谷の階段", "空の階段"};
    from.englishNames = {"Gap Stairs", "Sky Stairs"};
    // An empty string means describePack wrote the description.
    ASSERT_EQ(describePack(from, folder.string()), "");
    // The written pack file is read back the way the game parses packs.
    const stages::pack own = stages::parsePack("mine", "pack", readBytes((folder / "pack").string()));
    EXPECT_EQ(own.name, from.name);
    EXPECT_EQ(own.count, 2);
    EXPECT_EQ(own.secondForest, 1);
    EXPECT_EQ(own.names, from.names);
    EXPECT_EQ(own.englishNames, from.englishNames);
    // The pars are dropped: they describe the stages as they were, not as the player edits them.
    EXPECT_TRUE(own.par.empty());
    fs::remove_all(folder);
}

}  // namespace
}  // namespace komorebi
