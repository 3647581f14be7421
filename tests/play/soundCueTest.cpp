// SPDX-License-Identifier: MIT
// The sound cues against the events that fire them: small stages played on
// the headless platform, each cue looked for in the trace of the frame in
// which the rules show its event.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/stageInPlay.h"
#include "play/gameMain.h"
#include "play/gameOver.h"
#include "play/imageCatalogue.h"
#include "play/pause.h"
#include "play/soundCues.h"
#include "playWorld.h"
#include "scene/title.h"
#include "view/background.h"

namespace komorebi {
namespace {

using rows = std::vector<std::vector<int>>;

// Start sign at (1, 13): she starts at x 48 with her feet on row 14.
rows flatStage(int columns = 40) {
    // Cells are indexed [row][column] in a grid of 16 rows. Code 5 at row 13, column 1 is the
    // start sign. Every column gets code 1 on row 14 and code 2 on row 15.
    rows cells(16, std::vector<int>(static_cast<std::size_t>(columns), 0));
    cells[13][1] = 5;
    for (int c = 0; c < columns; ++c) {
        cells[14][static_cast<std::size_t>(c)] = 1;
        cells[15][static_cast<std::size_t>(c)] = 2;
    }
    return cells;
}

struct cellAt {
    int column;
    int row;
    int code;
};

// Each listed cell overwrites the flat stage in list order, so a later entry for the same cell
// wins. Row and column must lie inside the 16 by columns grid.
rows stageWith(std::initializer_list<cellAt> cells, int columns = 40) {
    rows stage = flatStage(columns);
    for (const cellAt& c : cells) stage[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)] = c.code;
    return stage;
}

// The trace text a playing cue leaves, without its frame number. It is compared whole with the
// frame prefixed, or looked for as a substring.
std::string played(soundCue cue) { return std::string("playSound ") + soundOf(cue).path + " 1"; }

// A click released at a frame: left for a square, right for a ramp.
struct click {
    int frame;
    int button;
    int x;
    int y;
};

// The rules' state around one frame, for telling when an event happened.
struct frameStates {
    // Both are references, so a frameStates lives only as long as the states it names. In the run
    // loop, was is a copy taken before update and now is the live play.
    const stageInPlay& was;
    const stageInPlay& now;
    int frame;  // of the stage, from 1
};

struct cueCase {
    const char* name;
    rows stage;
    const char* switchLines;
    std::vector<click> clicks;
    // Holds for the first frame in which the event happened.
    std::function<bool(const frameStates&)> happened;
    soundCue cue;
    // Cues that the run must never play up to the event.
    std::vector<soundCue> notHeard;
};

// Holds only on the frame where failing turns from false to true, so it marks the first frame of a
// failure and not the frames after it.
bool startsFailing(const frameStates& s) { return !s.was.her.failing && s.now.her.failing; }

// A case that expects one of these cues lists all the others, through failuresBut, as cues that
// must not be heard up to its event.
const std::vector<soundCue> failures = {soundCue::failBump, soundCue::failCrush, soundCue::failFall,
                                        soundCue::failTrip, soundCue::trapSprings};

std::vector<soundCue> failuresBut(soundCue kept) {
    std::vector<soundCue> others;
    for (const soundCue cue : failures)
        if (cue != kept) others.push_back(cue);
    return others;
}

// Returns the first gimmick of that kind in list order, or nullptr if there is none. Each case
// places at most one gimmick of a kind.
const stageObject* firstOfKind(const stageInPlay& play, objectKind kind) {
    for (const stageObject& g : play.objects.gimmicks)
        if (g.kind == kind) return &g;
    return nullptr;
}

// Holds when the first gimmick of the kind is in from before the frame and in to after it. If the
// kind is missing from either state, it never holds.
std::function<bool(const frameStates&)> gimmickTurns(objectKind kind, objectState from, objectState to) {
    return [kind, from, to](const frameStates& s) {
        const stageObject* was = firstOfKind(s.was, kind);
        const stageObject* now = firstOfKind(s.now, kind);
        return was != nullptr && now != nullptr && was->state == from && now->state == to;
    };
}

// Looks only at the first placed block, the single one each landing case drops, and holds on the
// frame it goes from falling to resting.
std::function<bool(const frameStates&)> blockComesToRest() {
    return [](const frameStates& s) {
        return !s.was.objects.placedObjects.empty() && !s.now.objects.placedObjects.empty() &&
               s.was.objects.placedObjects[0].state == objectState::falling &&
               s.now.objects.placedObjects[0].state == objectState::resting;
    };
}

std::vector<cueCase> cueCases() {
    // Holds on the frame in which the list of placed blocks grows, which is when a click was
    // taken.
    const auto blockAppears = [](const frameStates& s) {
        return s.now.objects.placedObjects.size() > s.was.objects.placedObjects.size();
    };
    std::vector<click> nineClicks;
    // Presses at frames 2, 4, … 18, each released one frame later, along y 100. x steps by 32 from
    // 300 and wraps after eight, so the ninth press (i 8) reuses x 300.
    for (int i = 0; i < 9; ++i) nineClicks.push_back({2 + 2 * i, mouseLeft, 300 + 32 * (i % 8), 100});
    return {
        {"square dropped", flatStage(), "", {{3, mouseLeft, 300, 200}}, blockAppears, soundCue::dropSquare,
         {soundCue::dropRamp}},
        {"ramp dropped", flatStage(), "", {{3, mouseRight, 300, 200}}, blockAppears, soundCue::dropRamp,
         {soundCue::dropSquare}},
        {"square lands", flatStage(), "", {{3, mouseLeft, 300, 200}}, blockComesToRest(), soundCue::landSquare,
         {soundCue::landRamp}},
        {"ramp lands", flatStage(), "", {{3, mouseRight, 300, 200}}, blockComesToRest(), soundCue::landRamp,
         {soundCue::landSquare}},
        {"ninth block refused", flatStage(), "", nineClicks,
         // The ninth click is let go in frame 19; the eight blocks stay eight.
         [](const frameStates& s) { return s.frame == 19 && s.now.objects.placedObjects.size() == 8U; },
         soundCue::refused, {}},
        {"steps on a speed tile", stageWith({{3, 14, 8}, {4, 14, 8}, {5, 14, 8}}), "", {},
         [](const frameStates& s) { return s.now.her.walkSpeed > 0.5F; }, soundCue::speedStep, {}},
        {"walks into a wall", stageWith({{5, 13, 1}}), "", {}, startsFailing, soundCue::failBump,
         failuresBut(soundCue::failBump)},
        {"meteor falls", stageWith({{5, 13, 9}}), "", {},
         gimmickTurns(objectKind::meteo, objectState::resting, objectState::falling), soundCue::meteorFalls, {}},
        {"meteor crushes her", stageWith({{5, 13, 9}}), "", {}, startsFailing, soundCue::failCrush,
         failuresBut(soundCue::failCrush)},
        {"falls off the screen", stageWith({{5, 14, 0}, {6, 14, 0}, {5, 15, 0}, {6, 15, 0}}), "", {},
         startsFailing, soundCue::failFall, failuresBut(soundCue::failFall)},
        {"trips over a stone", stageWith({{5, 13, 11}}), "", {}, startsFailing, soundCue::failTrip,
         failuresBut(soundCue::failTrip)},
        {"trap springs", stageWith({{5, 13, 13}}), "", {}, startsFailing, soundCue::trapSprings,
         failuresBut(soundCue::trapSprings)},
        {"rock sets off", stageWith({{12, 13, 10}}), "", {},
         gimmickTurns(objectKind::rock, objectState::falling, objectState::rollingLeft), soundCue::rockRolls, {}},
        {"rock runs her over", stageWith({{12, 13, 10}}), "", {}, startsFailing, soundCue::failCrush,
         failuresBut(soundCue::failCrush)},
        {"switch pressed", stageWith({{5, 13, 12}}), "5,1,8,10\r\n", {},
         gimmickTurns(objectKind::switchKind, objectState::resting, objectState::finished),
         soundCue::switchPressed, {}},
        {"centre sign", stageWith({{5, 13, 6}}), "", {},
         gimmickTurns(objectKind::signCenter, objectState::resting, objectState::finished), soundCue::centreSign,
         {}},
        {"fake ground gives way", stageWith({{5, 14, 3}, {6, 14, 3}, {5, 15, 0}, {6, 15, 0}}), "", {},
         [](const frameStates& s) { return !s.was.her.falling && s.now.her.falling; }, soundCue::groundGivesWay,
         failures},
        {"stage cleared", flatStage(21), "", {}, [](const frameStates& s) { return s.now.outcome().cleared; },
         soundCue::stageClear, failures},
    };
}

class soundCueTest : public test::worldTest {
protected:
    // Every context pointer is aimed at this fixture's members before gameMain is built, so the
    // game plays the same stageInPlay the cases inspect.
    void SetUp() override {
        worldTest::SetUp();
        test::writeGameData();
        registerGamePlayImages(images);
        scenery = std::make_unique<background>(&images);
        context.play = &play;
        context.heroine = &play.her;
        context.images = &images;
        context.mouseLatch = &latch;
        context.scenery = scenery.get();
        game = std::make_unique<gameMain>(&context);
    }
    // The game is destroyed before the images it was handed through the context are released.
    void TearDown() override {
        game.reset();
        releaseImages(images);
        worldTest::TearDown();
    }

    // Writes stage 0 with its gimmick lines, and a plain stage 1, then reads the grid and enters
    // the game. The trace is cleared last, so lines from entering are not counted as cues.
    void start(const rows& cells, const std::string& switchLines) {
        test::writeStage(0, cells);
        test::writeGimmicks(0, switchLines);
        test::writeStage(1, flatStage());  // where a cleared stage leads
        test::writeGimmicks(1, "");
        context.stageNumber = 0;
        context.lives = 3;
        context.grid = readStageGrid(0);
        play = stageInPlay{};  // no centre sign reached on the last stage
        game->enter();
        platform_->clearTrace();
    }

    // The cues' lines of the trace up to and including the given frame.
    std::vector<std::string> cueLines(int lastFrame) const {
        // Only lines holding " playSound data/se/cue/" count. std::stoi reads each line's leading
        // frame number, so "42 playSound …" gives 42, and lines past lastFrame are dropped.
        std::vector<std::string> lines;
        for (const std::string& line : platform_->trace()) {
            if (line.find(" playSound data/se/cue/") == std::string::npos) continue;
            if (std::stoi(line) <= lastFrame) lines.push_back(line);
        }
        return lines;
    }

    imageTable images;
    mouseButtonLatch latch;
    stageInPlay play;
    std::unique_ptr<background> scenery;
    playContext context;
    std::unique_ptr<gameMain> game;
};

TEST_F(soundCueTest, eachEventPlaysItsCueInItsFrame) {
    for (const cueCase& c : cueCases()) {
        SCOPED_TRACE(c.name);
        start(c.stage, c.switchLines);
        int eventFrame = -1;
        // Runs for at most 3000 frames and stops on the first frame in which happened holds.
        for (int frame = 1; frame <= 3000 && eventFrame < 0; ++frame) {
            platform_->processMessages();
            // A click sets the mouse and button on its frame and clears the buttons on the next;
            // for example, frame 3 presses and frame 4 releases.
            for (const click& k : c.clicks) {
                if (k.frame == frame) platform_->setMouse(k.x, k.y);
                if (k.frame == frame) platform_->setButtons(k.button);
                if (k.frame + 1 == frame) platform_->setButtons(0);
            }
            // The copy is taken before update, so happened compares the state before and after the
            // same frame.
            const stageInPlay was = play;
            const int code = game->update();
            // Takes the platform's frame count, which is the number that prefixes trace lines,
            // rather than the loop counter.
            if (c.happened({was, play, frame})) eventFrame = platform_->frame();
            // If update returns another code before the event, the run has left the stage. The
            // loop ends and the assert below fails.
            if (code != codeGameMain && eventFrame < 0) break;
        }
        ASSERT_GT(eventFrame, 0) << "the event never happened";
        const std::vector<std::string> heard = cueLines(eventFrame);
        const std::string expected = std::to_string(eventFrame) + " " + played(c.cue);
        // Exactly one matching line must carry the event frame's number, so a cue played a frame
        // early, a frame late or twice fails.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), expected), 1) << ::testing::PrintToString(heard);
        // Forbidden cues are checked only up to the event frame; they may play after it.
        for (const soundCue other : c.notHeard) {
            for (const std::string& line : heard)
                EXPECT_EQ(line.find(played(other)), std::string::npos) << line;
        }
    }
}

TEST_F(soundCueTest, aQuietStageWalkPlaysNoCue) {
    start(flatStage(), "");
    // 300 frames on flat ground with no clicks. cueLines(1000) covers all of them, so the empty
    // list means no cue played at all.
    for (int frame = 1; frame <= 300; ++frame) {
        platform_->processMessages();
        game->update();
    }
    EXPECT_EQ(cueLines(1000), std::vector<std::string>{});
}

TEST_F(soundCueTest, aRockThatDropsALedgeAndRollsOnIsHeardOnce) {
    // It sets off on a block, rolls off it, lands a row down within a few
    // frames and rolls on: one rumble, not one for each landing.
    rows stage = stageWith({{12, 12, 10}, {12, 13, 1}, {11, 13, 0}});
    start(stage, "");
    for (int frame = 1; frame <= 120; ++frame) {
        platform_->processMessages();
        game->update();
    }
    // Counts every rumble in the 120 frames; a count of 1 means the landing a row down did not
    // start the cue again.
    const auto heard = cueLines(1000);
    const auto rolls = std::count_if(heard.begin(), heard.end(), [](const std::string& line) {
        return line.find(played(soundCue::rockRolls)) != std::string::npos;
    });
    EXPECT_EQ(rolls, 1) << ::testing::PrintToString(heard);
    const stageObject* rock = firstOfKind(play, objectKind::rock);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->state, objectState::rollingLeft);
    EXPECT_FLOAT_EQ(rock->y, 432.0F) << "it came down a row";
}

TEST(soundCueTable, everyCueHasItsOwnFileAndAVolumeUnderTheMusic) {
    std::vector<std::string> paths;
    // Each entry must be the very one soundOf returns for its cue, its path must start with
    // "data/se/cue/", its volume must be 1 to 100, and no path may repeat.
    for (const cueSound& cue : cueSounds()) {
        SCOPED_TRACE(cue.path);
        EXPECT_EQ(&soundOf(cue.cue), &cue);
        EXPECT_EQ(std::string(cue.path).rfind("data/se/cue/", 0), 0U);
        EXPECT_GT(cue.volume, 0);
        EXPECT_LE(cue.volume, 100);  // the stage music plays at 50 of 255 and is far denser
        EXPECT_EQ(std::count(paths.begin(), paths.end(), cue.path), 0);
        paths.push_back(cue.path);
    }
    // The table must hold as many entries as there are cue values from 0 through menuChoose.
    EXPECT_EQ(paths.size(), static_cast<std::size_t>(soundCue::menuChoose) + 1);
}

// --- menus: a tick when the pointer moves onto another item, a tock on a choice ---

class menuSoundTest : public test::playWorld {};

TEST_F(menuSoundTest, pauseTicksOnEachNewItemAndTocksOnTheChoice) {
    test::sharedPlayState state;
    pause screen(&state.context);
    screen.enter();
    const struct {
        int x;
        int y;
        std::size_t ticks;  // so far
    } moves[] = {
        {320, 250, 0},  // on resume at the first look: no tick
        {321, 251, 0},  // resting on it
        {320, 320, 1},  // onto back to the title
        {10, 10, 1},    // onto nothing
        {320, 320, 2},  // back onto it
        {320, 390, 3},  // onto quit
        {320, 391, 3},
    };
    // Each move is one frame, and ticks is the running count of menuMove lines in the trace. A
    // tick comes only when the pointer lands on a different item, not when it rests or moves onto
    // nothing.
    for (const auto& m : moves) {
        platform_->setMouse(m.x, m.y);
        step(screen);
        EXPECT_EQ(traceOps("playSound " + std::string(soundOf(soundCue::menuMove).path)).size(), m.ticks)
            << m.x << "," << m.y;
    }
    EXPECT_EQ(traceOps("playSound " + std::string(soundOf(soundCue::menuChoose).path)).size(), 0U);
    // The click at quit's point returns codeQuit, and that frame plays the menuChoose cue and
    // nothing else.
    EXPECT_EQ(click(screen, 320, 390), codeQuit);
    EXPECT_EQ(opsInLastFrame("playSound"), std::vector<std::string>{played(soundCue::menuChoose)});
}

TEST_F(menuSoundTest, gameOverTocksOnceWhenContinueIsChosen) {
    test::sharedPlayState state;
    gameOver screen(&state.context);
    screen.enter();
    // The pointer starts on empty space, so moving onto continue at (320, 250) in the next frame
    // is a change of item and ticks.
    platform_->setMouse(10, 10);
    step(screen);
    platform_->setMouse(320, 250);
    step(screen);
    EXPECT_EQ(opsInLastFrame("playSound"), std::vector<std::string>{played(soundCue::menuMove)});
    click(screen, 320, 250);
    EXPECT_EQ(opsInLastFrame("playSound"), std::vector<std::string>{played(soundCue::menuChoose)});
    // Thirty more frames after the choice must add no second menuChoose.
    for (int i = 0; i < 30; ++i) step(screen);  // she stands up and walks off: nothing more
    EXPECT_EQ(traceOps("playSound " + std::string(soundOf(soundCue::menuChoose).path)).size(), 1U);
}

TEST_F(menuSoundTest, titleTicksAndTocksOnce) {
    title scene;
    platform_->setMouse(325, 315);  // start, at the first look
    step(scene);
    platform_->setMouse(325, 395);  // end
    step(scene);
    EXPECT_EQ(opsInLastFrame("playSound"), std::vector<std::string>{played(soundCue::menuMove)});
    // The button is held over two steps. The choose count stays at 1, and the move from start to
    // end is still the only tick.
    platform_->setButtons(mouseLeft);
    step(scene);
    step(scene);  // held: chosen once
    EXPECT_EQ(traceOps("playSound " + std::string(soundOf(soundCue::menuChoose).path)).size(), 1U);
    EXPECT_EQ(traceOps("playSound " + std::string(soundOf(soundCue::menuMove).path)).size(), 1U);
}

}  // namespace
}  // namespace komorebi

namespace komorebi {
namespace {

// --- the menu screens' music ---

class screenMusicTest : public test::playWorld {};

TEST_F(screenMusicTest, theTitlePlaysItsMusicFromItsFirstFrameUntilItGoes) {
    {
        title scene;
        EXPECT_TRUE(traceOps("loadSound").empty()) << "not while the scene before it may still delete sounds";
        step(scene);
        // The first step loads the title music and plays it with 3. The five steps after it must
        // not start it again.
        EXPECT_EQ(opsInLastFrame("loadSound"), std::vector<std::string>{"loadSound data/se/title.mp3"});
        EXPECT_EQ(opsInLastFrame("playSound"), std::vector<std::string>{"playSound data/se/title.mp3 3"});
        for (int i = 0; i < 5; ++i) step(scene);
        EXPECT_EQ(traceOps("playSound data/se/title.mp3").size(), 1U) << "started once";
    }
    // The scene's destruction at the closing brace must delete the music exactly once.
    EXPECT_EQ(traceOps("deleteSound data/se/title.mp3").size(), 1U);
}

TEST_F(screenMusicTest, gameOverPlaysItsMusicUntilSheHasWalkedOff) {
    test::sharedPlayState state;
    gameOver screen(&state.context);
    screen.enter();
    step(screen);
    EXPECT_EQ(opsInLastFrame("playSound"), std::vector<std::string>{"playSound data/se/game_over.mp3 3"});
    click(screen, 320, 320);  // back to the title
    // Steps while the screen returns codeGameOver, for at most 1000 frames. The frame that leaves
    // must stop the music.
    const int frames = stepWhile(screen, codeGameOver, 1000);
    ASSERT_LE(frames, 1000);
    EXPECT_EQ(opsInLastFrame("stopSound"), std::vector<std::string>{"stopSound data/se/game_over.mp3"});
    EXPECT_EQ(traceOps("playSound data/se/game_over.mp3").size(), 1U);
    // Another game over plays it again from the start.
    screen.enter();
    step(screen);
    EXPECT_EQ(opsInLastFrame("playSound"), std::vector<std::string>{"playSound data/se/game_over.mp3 3"});
}

}  // namespace
}  // namespace komorebi
