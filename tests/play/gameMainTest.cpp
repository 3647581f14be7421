// SPDX-License-Identifier: MIT
// The gameplay sub-display driven frame by frame on the headless platform.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/stageInPlay.h"
#include "platform/fatalError.h"
#include "play/gameEvents.h"
#include "play/gameMain.h"
#include "play/imageCatalogue.h"
#include "testSupport.h"
#include "view/background.h"

namespace komorebi {
namespace {

using rows = std::vector<std::vector<int>>;

// Start sign at (1, 13): she starts at x 48, y 432, her feet on row 14.
rows flatStage(int columns) {
    // Sixteen rows with a ground row at 14 and another at 15 under it; with 32-pixel columns (40
    // columns give a 1280 stage width) the start sign's column 1 centres at 1 * 32 + 16 = 48.
    rows cells(16, std::vector<int>(static_cast<std::size_t>(columns), 0));
    cells[13][1] = 5;
    for (int c = 0; c < columns; ++c) {
        cells[14][static_cast<std::size_t>(c)] = 1;
        cells[15][static_cast<std::size_t>(c)] = 2;
    }
    return cells;
}

// Takes the grid by value and returns the edited copy, so calls chain, for example
// withCell(withCell(flatStage(30), 10, 13, 6), 14, 13, 1).
rows withCell(rows cells, int column, int row, int code) {
    cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = code;
    return cells;
}

// Builds the stageGrid type from plain rows so a test can compare it with the grid the game read
// from disk.
stageGrid toGrid(const rows& cells) {
    stageGrid grid;
    for (const auto& row : cells) grid.emplace_back(row.begin(), row.end());
    return grid;
}

class gameMainTest : public test::worldTest {
protected:
    // The game data and images are in place before the background and the game are built; the
    // context is filled before gameMain receives its address.
    void SetUp() override {
        worldTest::SetUp();
        test::writeGameData();
        registerGamePlayImages(images);
        scenery = std::make_unique<background>(&images);
        context.play = &play;
        context.heroine = &her;
        context.images = &images;
        context.mouseLatch = &latch;
        context.scenery = scenery.get();
        game = std::make_unique<gameMain>(&context);
    }
    // The game goes first, while the images its context points at still exist, and the images are
    // released before the platform is torn down.
    void TearDown() override {
        game.reset();
        releaseImages(images);
        worldTest::TearDown();
    }

    // Writes the stage and its gimmick file, then enters it as a play-through would.
    void start(int stageNumber, const rows& cells, const std::string& gimmickLines = "", int lives = 3) {
        // Both files are written before the grid is read back, so context.grid holds what the game
        // would load on a real play-through.
        test::writeStage(stageNumber, cells);
        test::writeGimmicks(stageNumber, gimmickLines);
        context.stageNumber = stageNumber;
        context.lives = lives;
        context.grid = readStageGrid(stageNumber);
        game->enter();
    }

    // Runs frames until done() holds after one; returns how many ran, or -1.
    int runUntil(const std::function<bool()>& done, int maxFrames = 4000) {
        // Frames count from 1, so a return of 1 means done() held after the first update;
        // ASSERT_GT(..., 0) turns the -1 of a run that never finishes into a test failure.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            lastCode = game->update();
            if (done()) return frame;
        }
        return -1;
    }
    int runUntilCode(int maxFrames = 4000) {
        // Stops on the first frame whose code leaves codeGameMain, for example codeDead, codePause
        // or codeEnding.
        return runUntil([this] { return lastCode != codeGameMain; }, maxFrames);
    }

    // Releases a button over a screen point in two frames.
    void click(int button, int x, int y) {
        // Placement happens on release: the first update sees the button down, the second sees it
        // up and acts.
        platform_->setMouse(x, y);
        platform_->setButtons(button);
        lastCode = game->update();
        platform_->setButtons(0);
        lastCode = game->update();
    }

    imageTable images;
    mouseButtonLatch latch;
    stageInPlay play;
    // Binds to the heroine inside play; play is declared just above, so it is built before this
    // reference.
    player& her = play.her;
    std::unique_ptr<background> scenery;
    playContext context;
    std::unique_ptr<gameMain> game;
    int lastCode = 0;
};

// --- set-up, music and pause ---

TEST_F(gameMainTest, enterPlacesHerOnTheStartSignAndShowsTheStart) {
    // The start sign at (1, 13) gives x 1 * 32 + 16 = 48 and y 13 * 32 + 16 = 432; the 640-wide
    // view shows columns 0 to 21, and 40 columns make 1280.
    start(0, flatStage(40));
    EXPECT_EQ(game->nextCode, codeGameMain);
    EXPECT_FLOAT_EQ(her.x, 48.0F);
    EXPECT_FLOAT_EQ(her.y, 432.0F);
    EXPECT_FALSE(her.failing);
    EXPECT_EQ(play.grid, context.grid);
    EXPECT_EQ(play.viewLeft, 0);
    EXPECT_EQ(play.viewRight, 640);
    EXPECT_EQ(play.firstColumn, 0);
    EXPECT_EQ(play.lastColumn, 21);
    EXPECT_EQ(play.lives, 3);
    EXPECT_EQ(play.stageWidth(), 1280);
}

TEST_F(gameMainTest, musicByStage) {
    // Stages 0 to 3 and -1 use one track, 4 to 8 the other.
    const struct {
        int stage;
        const char* path;
    } cases[] = {{0, "data/se/v5.mp3"},
                 {3, "data/se/v5.mp3"},
                 {4, "data/se/n43.mp3"},
                 {8, "data/se/n43.mp3"},
                 {-1, "data/se/v5.mp3"}};
    for (const auto& c : cases) {
        // A new gameMain per case, so each case starts with no track loaded and the load and start
        // can be traced from nothing.
        game = std::make_unique<gameMain>(&context);  // a fresh play-through: the music is not playing
        platform_->clearTrace();
        start(c.stage, flatStage(20));
        const std::string path = c.path;
        EXPECT_EQ(traceOps("loadSound"), std::vector<std::string>{"0 loadSound " + path}) << c.stage;
        EXPECT_EQ(traceOps("playSound"), std::vector<std::string>{}) << "enter does not start it";
        platform_->clearTrace();
        // The track is loaded in enter but its volume is set and it starts only in the first
        // update.
        lastCode = game->update();
        EXPECT_EQ(traceOps("setVolume"), std::vector<std::string>{"0 setVolume " + path + " 50"}) << c.stage;
        EXPECT_EQ(traceOps("playSound"), std::vector<std::string>{"0 playSound " + path + " 3"}) << c.stage;
        platform_->clearTrace();
        // A second update must not start it again.
        lastCode = game->update();
        EXPECT_TRUE(traceOps("playSound").empty()) << "started once";
    }
}

TEST_F(gameMainTest, reEnteringReplacesTheMusic) {
    start(3, flatStage(20));
    platform_->clearTrace();
    // Entering another stage deletes the track already loaded before loading the new one, in that
    // order.
    start(4, flatStage(20));
    const std::vector<std::string> expected = {"0 deleteSound data/se/v5.mp3", "0 loadSound data/se/n43.mp3"};
    std::vector<std::string> sounds;
    for (const std::string& line : platform_->trace()) {
        if (line.find(" deleteSound ") != std::string::npos || line.find(" loadSound ") != std::string::npos)
            sounds.push_back(line);
    }
    EXPECT_EQ(sounds, expected);
}

TEST_F(gameMainTest, missingMusicIsFatal) {
    // Removing the file makes enter fail while loading the track for stage 5, which uses this one.
    std::filesystem::remove("data/se/n43.mp3");
    try {
        start(5, flatStage(20));
        ADD_FAILURE() << "no error";
    } catch (const fatalError& error) {
        EXPECT_STREQ(error.what(), "data/se/n43.mp3が読み込めませんでした");
    }
}

TEST_F(gameMainTest, pauseRequestReturnsAtOnceAndDrawsNothing) {
    start(0, flatStage(40));
    // One ordinary frame first, so the unpause frame below can be checked against a known
    // position.
    lastCode = game->update();
    const float x = her.x;
    platform_->setSpace(true);
    platform_->clearTrace();
    // A pause frame moves nothing, draws nothing and reads no mouse; the code stays codePause as
    // long as the space key is held.
    EXPECT_EQ(game->update(), codePause);
    EXPECT_TRUE(traceOps("drawRegion").empty());
    EXPECT_TRUE(traceOps("getMousePosition").empty());
    EXPECT_FLOAT_EQ(her.x, x);
    EXPECT_EQ(game->update(), codePause);  // still held
    platform_->setSpace(false);
    EXPECT_EQ(game->update(), codeGameMain);
    // The first frame after the pause is a normal 0.5 step.
    EXPECT_FLOAT_EQ(her.x, x + 0.5F);
    EXPECT_TRUE(traceOps("stopSound").empty());  // pausing keeps the music
}

TEST_F(gameMainTest, pauseWinsOverARunningFailure) {
    start(0, flatStage(40));
    // Puts her one animation frame from the end of a bump, so the failure would be counted on the
    // next drawn frame.
    her.failing = true;
    her.setAnimation(heroAnim::bump);
    her.animCounter = 29;  // the next drawn frame ends it
    platform_->setSpace(true);
    // The paused frame neither advances the animation nor counts the failure: lives stay 3.
    EXPECT_EQ(game->update(), codePause);
    EXPECT_EQ(play.lives, 3);
    platform_->setSpace(false);
    EXPECT_EQ(game->update(), codeDead);
    EXPECT_EQ(play.lives, 2);
}

// --- failures ---

struct failureCase {
    // Labels the case for SCOPED_TRACE.
    const char* what;
    rows cells;
    int clickButton;  // 0: no click
    int clickX;
    int clickY;
    heroAnim anim;
    // Counted from the first frame after she starts failing, up to and including the frame that
    // returns codeDead.
    int framesToCount;  // failing frames until the failure is counted
};

TEST_F(gameMainTest, everyFailureIsCountedWhenItsAnimationEnds) {
    // Each case sets her off from the start sign toward one hazard; a left click at (170, 426)
    // drops a square ahead of her, at (70, 426) one above her.
    const failureCase cases[] = {
        {"wall", withCell(flatStage(30), 8, 13, 1), 0, 0, 0, heroAnim::bump, 29},
        {"square in her way", flatStage(30), mouseLeft, 170, 426, heroAnim::bump, 29},
        {"square dropped on her head", flatStage(30), mouseLeft, 70, 426, heroAnim::crush, 11},
        {"falling meteor", withCell(flatStage(30), 8, 3, 9), 0, 0, 0, heroAnim::crush, 11},
        {"rolling rock", withCell(flatStage(30), 16, 13, 10), 0, 0, 0, heroAnim::collision, 29},
        {"stone", withCell(flatStage(30), 6, 13, 11), 0, 0, 0, heroAnim::fall, 59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(0, c.cells);
        if (c.clickButton != 0) click(c.clickButton, c.clickX, c.clickY);
        // The frame on which she starts failing still returns codeGameMain and raises no event.
        ASSERT_GT(runUntil([this] { return her.failing; }), 0);
        EXPECT_EQ(lastCode, codeGameMain);
        EXPECT_EQ(her.anim, c.anim);
        EXPECT_EQ(game->lastEvent, gameEvent::none);
        const float x = her.x;
        // Clears any earlier event so the one taken below belongs to this failure.
        static_cast<void>(takeGameEvent());
        int frames = 0;
        int events = 0;
        // Counts frames and raised events until the code changes, capped at 200 frames so a
        // failure that never ends cannot hang the test.
        do {
            lastCode = game->update();
            ++frames;
            if (game->lastEvent != gameEvent::none) ++events;
        } while (lastCode == codeGameMain && frames < 200);
        EXPECT_EQ(lastCode, codeDead);
        EXPECT_EQ(frames, c.framesToCount);
        // Exactly one event over the whole failing animation.
        EXPECT_EQ(events, 1);
        EXPECT_EQ(game->lastEvent, gameEvent::failed);
        EXPECT_EQ(takeGameEvent(), gameEvent::failed);
        EXPECT_EQ(play.lives, 2);
        // The lost life is written both to the stage and to the shared context.
        EXPECT_EQ(context.lives, 2);
        // Only a trip lets her slide on.
        EXPECT_FLOAT_EQ(her.x, c.anim == heroAnim::fall ? x + 0.5F * static_cast<float>(frames) : x);
    }
}

TEST_F(gameMainTest, rockThatHitsHerStops) {
    // A rock at column 16 rolls toward her on the ground row.
    start(0, withCell(flatStage(30), 16, 13, 10));
    ASSERT_GT(runUntil([this] { return her.failing; }), 0);
    ASSERT_EQ(play.objects.gimmicks.size(), 1U);
    EXPECT_EQ(play.objects.gimmicks[0].state, objectState::finished);
    // The rock stops where it met her: its left edge equals her right edge.
    EXPECT_FLOAT_EQ(her.right, play.objects.gimmicks[0].left);
}

TEST_F(gameMainTest, fallingBelowTheScreenFailsInTheDownPose) {
    rows cells = flatStage(30);
    // Opens a two-column gap in both ground rows at columns 6 and 7.
    for (int c = 6; c <= 7; ++c) {
        cells[14][static_cast<std::size_t>(c)] = 0;
        cells[15][static_cast<std::size_t>(c)] = 0;
    }
    start(0, cells);
    float lastTop = 0.0F;
    // lastTop keeps her top from the last frame before she failed, to show the failure starts on
    // the frame her top first goes below 480.
    ASSERT_GT(runUntil([&] {
                  if (!her.failing) lastTop = her.top;
                  return her.failing;
              }),
              0);
    EXPECT_EQ(her.anim, heroAnim::down);
    EXPECT_GT(her.top, 480.0F);
    EXPECT_LE(lastTop, 480.0F);
    // The down pose is counted within 1 to 20 further frames.
    const int frames = runUntilCode(100);
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 20);
    EXPECT_EQ(lastCode, codeDead);
    EXPECT_EQ(context.lives, 2);
}

TEST_F(gameMainTest, failingFramesStopTheMusicAgainEachFrame) {
    start(0, withCell(flatStage(30), 8, 13, 1));
    ASSERT_GT(runUntil([this] { return her.failing; }), 0);
    // Each failing frame stops the track; after the first, it is also started again before being
    // stopped.
    for (int i = 0; i < 3; ++i) {
        platform_->clearTrace();
        lastCode = game->update();
        // Still playing in the first failing frame; restarted and stopped in every later one.
        EXPECT_EQ(traceOps("playSound").size(), i == 0 ? 0U : 1U) << i;
        EXPECT_EQ(traceOps("stopSound").size(), 1U) << i;
        EXPECT_FALSE(game->music.playing);
        EXPECT_TRUE(traceOps("getMousePosition").empty());  // no input while she fails
    }
}

TEST_F(gameMainTest, trapCountsOnlyWhenBothAnimationsHaveEnded) {
    // A trap at column 6, row 13.
    const rows cells = withCell(flatStage(30), 6, 13, 13);
    // Left alone, the trap (two draws a frame) ends long before she does.
    start(0, cells);
    ASSERT_GT(runUntil([this] { return her.failing; }), 0);
    EXPECT_EQ(her.anim, heroAnim::trapReaction);
    // Left alone, the failure is counted 19 frames after it begins.
    EXPECT_EQ(runUntilCode(100), 19);
    EXPECT_EQ(lastCode, codeDead);

    // Her animation ending first is not enough: the next end of hers counts.
    start(0, cells);
    ASSERT_GT(runUntil([this] { return her.failing; }), 0);
    // Brings her animation close to its end so it finishes before the trap's does.
    her.animCounter = 17;
    // Her animation ends after 3 frames, yet the code stays codeGameMain and no life is taken.
    EXPECT_EQ(runUntil([this] { return her.animDone; }, 100), 3);
    EXPECT_EQ(lastCode, codeGameMain);
    EXPECT_EQ(play.lives, 3);
    // The count waits for a later end of her animation, 20 frames on.
    EXPECT_EQ(runUntilCode(100), 20);
    EXPECT_EQ(lastCode, codeDead);
    EXPECT_EQ(play.lives, 2);
}

TEST_F(gameMainTest, failureWithNoLifeLeftIsGameOver) {
    // Starting with 0 lives, the first failure ends the game instead of dropping to -1.
    start(0, withCell(flatStage(30), 8, 13, 1), "", 0);
    ASSERT_GT(runUntilCode(), 0);
    EXPECT_EQ(lastCode, codeGameOver);
    EXPECT_EQ(game->lastEvent, gameEvent::gameOver);
    EXPECT_EQ(takeGameEvent(), gameEvent::gameOver);
    EXPECT_EQ(context.lives, 0);
}

// --- stages ---

TEST_F(gameMainTest, clearingAStageGoesToTheFailureDisplayWithOneMoreLife) {
    // Stage 3's files are written first, since clearing stage 2 reads the next stage straight
    // away.
    const rows next = withCell(flatStage(25), 10, 13, 1);
    test::writeStage(3, next);
    test::writeGimmicks(3, "");
    start(2, flatStage(20));
    // A nonzero checkpoint shows that clearing resets it to 0.
    play.checkpointX = 96;  // as if she had passed a centre sign
    // Her back edge must pass the right end (640): x > 648.
    const int frames = runUntilCode();
    // From x 48 at 0.5 a frame, 1200 frames reach 648, which is not yet past it; frame 1201 makes
    // it 648.5.
    EXPECT_EQ(frames, 1201);
    EXPECT_EQ(lastCode, codeDead);
    EXPECT_EQ(game->lastEvent, gameEvent::cleared);
    EXPECT_EQ(takeGameEvent(), gameEvent::cleared);
    // Clearing moves the context on to stage 3 with its grid and one extra life, stops the music,
    // and returns codeDead.
    EXPECT_EQ(context.stageNumber, 3);
    EXPECT_EQ(context.grid, toGrid(next));
    EXPECT_EQ(play.lives, 4);
    EXPECT_EQ(context.lives, 4);
    EXPECT_EQ(play.checkpointX, 0);
    EXPECT_FALSE(game->music.playing);
    EXPECT_FALSE(traceOps("stopSound").empty());

    platform_->clearTrace();
    // The next enter starts stage 3 from its own start sign, with the track for stages 0 to 3.
    game->enter();
    EXPECT_EQ(play.grid, toGrid(next));
    EXPECT_FLOAT_EQ(her.x, 48.0F);
    EXPECT_EQ(traceOps("loadSound"), std::vector<std::string>{"0 loadSound data/se/v5.mp3"});
}

TEST_F(gameMainTest, clearingTheLastStageGoesToTheEnding) {
    // Stage 8 is the last: clearing it returns codeEnding.
    start(8, flatStage(20));
    const stageGrid grid = context.grid;
    EXPECT_EQ(runUntilCode(), 1201);
    EXPECT_EQ(lastCode, codeEnding);
    EXPECT_EQ(game->lastEvent, gameEvent::cleared);
    // The stage number still moves on to 9, but no grid is read and no life is added.
    EXPECT_EQ(context.stageNumber, 9);
    EXPECT_EQ(context.lives, 3);
    EXPECT_EQ(play.lives, 3);
    EXPECT_EQ(context.grid, grid);
}

TEST_F(gameMainTest, restartBeginsAtTheCentreSign) {
    // A centre sign at column 10 and a wall at column 14 to fail on after passing it.
    rows cells = withCell(flatStage(30), 10, 13, 6);
    cells = withCell(cells, 14, 13, 1);
    start(0, cells);
    ASSERT_GT(runUntil([this] { return play.checkpointX != 0; }), 0);
    // Passing the sign stores its column's left edge, 10 * 32 = 320, and adds a life (3 to 4).
    EXPECT_EQ(play.checkpointX, 320);
    EXPECT_EQ(play.lives, 4);
    EXPECT_EQ(context.lives, 4);
    ASSERT_GT(runUntilCode(), 0);
    EXPECT_EQ(lastCode, codeDead);
    EXPECT_EQ(context.lives, 3);

    game->enter();
    // The restart stands her at the checkpoint's column centre, 320 + 16 = 336, on the same row.
    EXPECT_FLOAT_EQ(her.x, 336.0F);
    EXPECT_FLOAT_EQ(her.y, 432.0F);
    ASSERT_EQ(play.objects.gimmicks.size(), 1U);
    EXPECT_EQ(play.objects.gimmicks[0].state, objectState::finished);
    // Forty frames carry her across the sign's column again.
    for (int i = 0; i < 40; ++i) lastCode = game->update();
    EXPECT_EQ(play.lives, 3);  // the finished sign gives nothing
    EXPECT_EQ(play.checkpointX, 320);
}

TEST_F(gameMainTest, switchRewritesTheStageUntilTheNextStart) {
    rows cells = withCell(flatStage(30), 6, 13, 12);
    // The gimmick lines are given with CRLF ends; the switch at column 6 is matched only by the
    // line written "6".
    start(0, cells, "6,1,12,13\r\n06,1,9,13\r\n");
    const stageGrid pristine = context.grid;
    // The switch's gimmick turns finished once she has set it off.
    ASSERT_GT(runUntil([this] { return play.objects.gimmicks[0].state == objectState::finished; }), 0);
    // The matching line has set the cell at column 12, row 13 to 1 in the stage in play.
    EXPECT_EQ(play.grid[13][12], 1);
    EXPECT_EQ(play.grid[13][9], 0);  // "06" is not the switch in column 6
    // Only the stage in play is rewritten; the context keeps the grid as it was read.
    EXPECT_EQ(context.grid, pristine);
    // The new wall stops her.
    ASSERT_GT(runUntil([this] { return her.failing; }), 0);
    EXPECT_EQ(her.anim, heroAnim::bump);
    // The new wall's left edge is column 12: 12 * 32 = 384.
    EXPECT_FLOAT_EQ(her.right, 384.0F);
    ASSERT_GT(runUntilCode(), 0);
    // Entering again copies the unchanged context grid, so the switch's wall is gone.
    game->enter();
    EXPECT_EQ(play.grid, pristine);
}

TEST_F(gameMainTest, speedUpTileGivesFasterStepsWhileSheIsOnIt) {
    // The tile is on the ground row, in column 3.
    start(0, withCell(flatStage(30), 3, 14, 8));
    int fastSteps = 0;
    float firstFastFrom = 0.0F;
    float lastFastTo = 0.0F;
    for (int i = 0; i < 300; ++i) {
        const float before = her.x;
        lastCode = game->update();
        const float step = her.x - before;
        // Every frame's step is one of two sizes: 0.5 normally and 0.75 on the tile.
        ASSERT_TRUE(step == 0.5F || step == 0.75F) << step;
        if (step == 0.75F) {
            if (fastSteps == 0) firstFastFrom = before;
            lastFastTo = her.x;
            ++fastSteps;
        }
    }
    // From the frame her back edge reaches column 3 (x 104) until it has left it.
    EXPECT_FLOAT_EQ(firstFastFrom, 104.0F);
    EXPECT_FLOAT_EQ(lastFastTo, 136.25F);
    EXPECT_EQ(fastSteps, 43);
}

// --- view and background ---

TEST_F(gameMainTest, viewFollowsHerBetweenTheEnds) {
    // Sixty 32-pixel columns make the stage 1920 wide.
    start(0, flatStage(60));  // W 1920
    const struct {
        float x;
        int left, right, first, last;
    } cases[] = {
        {48.0F, 0, 640, 0, 21},        {320.9F, 0, 640, 0, 21},       {321.5F, 1, 641, 0, 21},
        {1000.7F, 680, 1320, 21, 42},  {1599.9F, 1279, 1919, 39, 60}, {1600.0F, 1280, 1920, 40, 61},
        {1900.0F, 1280, 1920, 40, 61},
    };
    for (const auto& c : cases) {
        her.x = c.x;
        play.updateView();
        EXPECT_EQ(play.viewLeft, c.left) << c.x;
        EXPECT_EQ(play.viewRight, c.right) << c.x;
        EXPECT_EQ(play.firstColumn, c.first) << c.x;
        EXPECT_EQ(play.lastColumn, c.last) << c.x;
    }
}

TEST_F(gameMainTest, screenWideStageNeverScrolls) {
    start(0, flatStage(20));
    // Twenty columns are exactly 640 wide, so the left end stays at 0 whatever her x.
    for (float x : {48.0F, 320.0F, 321.0F, 500.0F, 660.0F}) {
        her.x = x;
        play.updateView();
        EXPECT_EQ(play.viewLeft, 0) << x;
        EXPECT_EQ(play.viewRight, 640) << x;
        EXPECT_EQ(play.firstColumn, 0) << x;
    }
    start(0, flatStage(20));
    // Without scrolling, the front and middle layers stay at 320 while the far layer still drifts,
    // 0.5 a frame: 320 - 10 * 0.5 = 315.
    for (int i = 0; i < 10; ++i) lastCode = game->update();
    EXPECT_FLOAT_EQ(scenery->front1.x, 320.0F);
    EXPECT_FLOAT_EQ(scenery->middle1.x, 320.0F);
    EXPECT_FLOAT_EQ(scenery->far1.x, 315.0F);
}

TEST_F(gameMainTest, startInTheMiddleShowsHerAtOnceAndScrollsAllLayers) {
    rows cells = flatStage(60);
    cells[13][1] = 0;
    // 30 * 32 + 16 = 976, so the view starts at 976 - 320 = 656.
    cells[13][30] = 5;  // x 976
    start(6, cells);
    EXPECT_EQ(play.viewLeft, 656);
    EXPECT_EQ(play.viewRight, 1296);
    EXPECT_EQ(scenery->frontKey, "bgMain1_2");
    lastCode = game->update();
    // One scrolled frame moves the front layer by 0.75, the middle by 0.6 and the far by 0.5.
    EXPECT_FLOAT_EQ(scenery->front1.x, 319.25F);
    EXPECT_FLOAT_EQ(scenery->far1.x, 319.5F);
    EXPECT_FLOAT_EQ(scenery->middle1.x, 320.0F - 0.6F);
    // A new start puts the layers back.
    start(6, cells);
    EXPECT_FLOAT_EQ(scenery->front1.x, 320.0F);
    EXPECT_FLOAT_EQ(scenery->far1.x, 320.0F);
}

TEST_F(gameMainTest, onlyTheFarLayerDriftsWhileSheFalls) {
    rows cells = flatStage(60);
    cells[13][1] = 0;
    cells[13][30] = 5;
    // Clears both ground rows under columns 28 to 32, right where she starts.
    for (int r = 14; r <= 15; ++r)
        for (int c = 28; c <= 32; ++c) cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = 0;
    start(0, cells);
    lastCode = game->update();  // walks, then finds no ground
    EXPECT_TRUE(her.falling);
    EXPECT_FLOAT_EQ(scenery->front1.x, 319.25F);
    lastCode = game->update();
    // While she falls the front layer stays put; only the far layer's drift goes on.
    EXPECT_FLOAT_EQ(scenery->front1.x, 319.25F);
    EXPECT_FLOAT_EQ(scenery->far1.x, 319.0F);
}

TEST_F(gameMainTest, layersStopAtTheRightEnd) {
    rows cells = flatStage(40);  // W 1280
    cells[13][1] = 0;
    // Centred on 976 the view would end at 1296, past the 1280 end, so it is held at 640..1280.
    cells[13][30] = 5;  // x 976: view 656..1296 reaches the end
    start(0, cells);
    EXPECT_EQ(play.viewRight, 1280);
    EXPECT_EQ(play.viewLeft, 640);
    lastCode = game->update();
    // At the right end the front layer does not move; the far layer still drifts.
    EXPECT_FLOAT_EQ(scenery->front1.x, 320.0F);
    EXPECT_FLOAT_EQ(scenery->far1.x, 319.5F);
}

// --- mouse ---

TEST_F(gameMainTest, previewIsClampedToTheLastColumnAndRow) {
    start(0, flatStage(40));
    // A pointer outside the 640 by 480 screen.
    platform_->setMouse(700, 500);
    platform_->clearTrace();
    lastCode = game->update();
    // The preview is clamped to the last column and row centres, 19 * 32 + 16 = 624 and 14 * 32 +
    // 16 = 464, and the ghost is drawn at their top-left corner, 608 and 448.
    EXPECT_FLOAT_EQ(play.previewX, 624.0F);
    EXPECT_FLOAT_EQ(play.previewY, 464.0F);
    const std::vector<std::string> ghost = {
        "0 drawRegion data/graph/gamaMain/object/object_prediction.png 608 448 0 0 32 32 1 0"};
    EXPECT_EQ(traceOps("drawRegion data/graph/gamaMain/object/object_prediction.png"), ghost);
}

TEST_F(gameMainTest, previewUsesTheWorldColumnWhenScrolled) {
    rows cells = flatStage(60);
    cells[13][1] = 0;
    cells[13][30] = 5;
    start(0, cells);  // view 656..1296
    platform_->setMouse(10, 100);
    lastCode = game->update();
    // The pointer is turned into a world position before snapping: 656 + 10 = 666 is in column 20,
    // so 20 * 32 + 16 = 656; y 100 is in row 3, centred at 112.
    EXPECT_FLOAT_EQ(play.previewX, 656.0F);  // world x 666 is in column 20
    EXPECT_FLOAT_EQ(play.previewY, 112.0F);
    // A right-button release places a triangle at the preview position.
    click(mouseRight, 10, 100);
    ASSERT_EQ(play.objects.placedObjects.size(), 1U);
    EXPECT_EQ(play.objects.placedObjects[0].kind, objectKind::triangle);
    EXPECT_FLOAT_EQ(play.objects.placedObjects[0].x, 656.0F);
    EXPECT_FLOAT_EQ(play.objects.placedObjects[0].targetY, 112.0F);
}

TEST_F(gameMainTest, leftAndRightReleasedTogetherPlaceOnlyASquare) {
    start(0, flatStage(40));
    // Left and right released on the same frame.
    click(mouseLeft | mouseRight, 300, 200);
    ASSERT_EQ(play.objects.placedObjects.size(), 1U);
    EXPECT_EQ(play.objects.placedObjects[0].kind, objectKind::square);
    // The square snaps to the centre of the cell under (300, 200): column 9 and row 6 give 304 and
    // 208.
    EXPECT_FLOAT_EQ(play.objects.placedObjects[0].x, 304.0F);
    EXPECT_FLOAT_EQ(play.objects.placedObjects[0].targetY, 208.0F);
    // Both releases were taken: the next frame places nothing more.
    lastCode = game->update();
    EXPECT_EQ(play.objects.placedObjects.size(), 1U);
}

TEST_F(gameMainTest, holdingAButtonPlacesNothingUntilItIsReleased) {
    start(0, flatStage(40));
    platform_->setMouse(300, 200);
    platform_->setButtons(mouseLeft);
    // A held button places nothing, frame after frame.
    for (int i = 0; i < 5; ++i) lastCode = game->update();
    EXPECT_TRUE(play.objects.placedObjects.empty());
    // Left up and middle down on the same frame: the left release places one object.
    platform_->setButtons(mouseMiddle);
    lastCode = game->update();
    ASSERT_EQ(play.objects.placedObjects.size(), 1U);
    platform_->setButtons(0);
    lastCode = game->update();  // the middle button places nothing
    EXPECT_EQ(play.objects.placedObjects.size(), 1U);
}

}  // namespace
}  // namespace komorebi
