// SPDX-License-Identifier: MIT
// The stage in play as a value: copies, hashes, the two halves of a frame,
// when a failure is counted, and what switches write.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "game/stageInPlay.h"
#include "rulesSupport.h"

namespace komorebi {
namespace {

using test::flatStage;
using test::withCell;

// A stage with one of every gimmick along the way.
stageGrid busyStage() {
    // Each withCell call sets one cell, given as column, then row, then the cell's code, and
    // returns the changed grid; the trailing notes give the meaning of each code.
    stageGrid grid = flatStage(80);
    grid = withCell(grid, 8, 3, 9);     // meteor
    grid = withCell(grid, 14, 13, 6);   // centre sign
    grid = withCell(grid, 20, 13, 12);  // switch
    grid = withCell(grid, 26, 13, 11);  // stone
    grid = withCell(grid, 34, 12, 10);  // rock
    grid = withCell(grid, 44, 13, 13);  // trap
    return grid;
}

// Both lines belong to the switch in column 20. Each line holds the column text, the value to
// write, and the target column and row: here 1 goes to column 23, row 12, and 8 goes to column 22,
// row 14.
const std::vector<switchLine> busyLines = {{"20", 1, 23, 12}, {"20", 8, 22, 14}};

// The same made-up player for every run: the pointer sweeps the screen and
// now and then a button goes up.
frameInput inputOf(int frame) {
    frameInput input;
    // The input is a pure function of the frame number, so two runs fed the same frames get
    // identical input. The pointer stays within 0..699 by 0..499; the left button is released on
    // every 97th frame and the right on every 131st.
    input.mouseX = (frame * 37) % 700;
    input.mouseY = (frame * 53) % 500;
    input.releasedLeft = frame % 97 == 0;
    input.releasedRight = frame % 131 == 0;
    return input;
}

// One frame as the game plays it: a counted failure restarts the stage.
frameOutcome playFrame(stageInPlay& play, const stageGrid& fileGrid, const frameInput& input) {
    // While she is failing the real input is replaced by an empty one, as the game does, so clicks
    // made during her failing strip place nothing.
    const frameOutcome outcome = play.step(play.her.failing ? frameInput{} : input);
    // A counted failure has already taken a life inside step, so the stage restarts with the lives
    // that are left. A game over restarts with 3.
    if (outcome.failed) play.start(fileGrid, busyLines, play.lives);
    if (outcome.gameOver) play.start(fileGrid, busyLines, 3);
    return outcome;
}

TEST(stageInPlayTest, aCopySteppedWithTheSameInputsStaysEqual) {
    const stageGrid fileGrid = busyStage();
    stageInPlay play;
    play.start(fileGrid, busyLines, 3);
    int failures = 0;
    int framesWithBlocks = 0;
    // Play runs alone for the first 400 frames, so the copy is taken from a value that has already
    // changed.
    for (int frame = 1; frame <= 400; ++frame) failures += playFrame(play, fileGrid, inputOf(frame)).failed;

    // The copy is taken mid-run, after restarts and gimmicks have already changed the state.
    stageInPlay copy = play;
    ASSERT_TRUE(copy == play);
    ASSERT_EQ(copy.hash(), play.hash());
    // Both values go through playFrame, so any restart happens to both in the same frame, and they
    // must still match after it.
    for (int frame = 401; frame <= 3000; ++frame) {
        const frameOutcome a = playFrame(play, fileGrid, inputOf(frame));
        const frameOutcome b = playFrame(copy, fileGrid, inputOf(frame));
        failures += a.failed;
        // This counts the frames in which at least one placed block exists, which shows that the
        // clicks really placed things.
        framesWithBlocks += !play.objects.placedObjects.empty();
        ASSERT_EQ(a.failed, b.failed) << frame;
        ASSERT_EQ(a.checkpoint, b.checkpoint) << frame;
        ASSERT_TRUE(copy == play) << frame;
        ASSERT_EQ(copy.hash(), play.hash()) << frame;
    }
    // The run went through the stage's trouble, not just along flat ground.
    EXPECT_GT(failures, 0);
    EXPECT_GT(framesWithBlocks, 0);
}

TEST(stageInPlayTest, aDifferentClickMakesTheCopyDiffer) {
    const stageGrid fileGrid = busyStage();
    stageInPlay play;
    play.start(fileGrid, busyLines, 3);
    for (int frame = 1; frame <= 60; ++frame) play.step(frameInput{});
    stageInPlay copy = play;

    frameInput click;
    click.mouseX = 500;
    click.mouseY = 100;
    frameInput hover = click;
    // The two inputs differ only in the right release at (500, 100), so that release alone causes
    // the divergence.
    click.releasedRight = true;
    play.step(hover);
    copy.step(click);
    // A single frame with different input is enough to make the values unequal and their hashes
    // different.
    EXPECT_FALSE(copy == play);
    EXPECT_NE(copy.hash(), play.hash());
    // And it stays different while the block falls.
    for (int frame = 0; frame < 30; ++frame) {
        play.step(hover);
        copy.step(hover);
        ASSERT_FALSE(copy == play) << frame;
        ASSERT_NE(copy.hash(), play.hash()) << frame;
    }
}

// Two values started from the same grid, lines and lives, and stepped with the same inputs, must
// be equal and must hash the same.
TEST(stageInPlayTest, equalValuesHaveEqualHashes) {
    const stageGrid fileGrid = busyStage();
    stageInPlay a;
    stageInPlay b;
    a.start(fileGrid, busyLines, 3);
    b.start(fileGrid, busyLines, 3);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.hash(), b.hash());
    for (int frame = 1; frame <= 500; ++frame) {
        a.step(inputOf(frame));
        b.step(inputOf(frame));
    }
    ASSERT_TRUE(a == b);
    EXPECT_EQ(a.hash(), b.hash());

    // What the view reads is not part of the value.
    b.her.shownFrame += 3;
    b.showings = 2;
    b.previewX += 32.0F;
    b.objects.shown[1].gimmicks = 5;
    // The guard keeps the index in range if the stage has no gimmicks.
    if (!b.objects.gimmicks.empty()) b.objects.gimmicks[0].shownFrame[0] += 2;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.hash(), b.hash());

    // Each of these is a different value with a different hash.
    const std::function<void(stageInPlay&)> changes[] = {
        [](stageInPlay& p) { ++p.lives; },
        [](stageInPlay& p) { p.her.x += 0.5F; },
        [](stageInPlay& p) { p.her.animCounter += 1; },
        [](stageInPlay& p) { p.her.falling = !p.her.falling; },
        [](stageInPlay& p) { p.objects.gimmicks.back().frameCounter += 1; },
        [](stageInPlay& p) { p.objects.placedObjects.push_back(stageObject{}); },
        [](stageInPlay& p) { p.objects.gimmicks.front().y += 1.0F; },
        [](stageInPlay& p) { p.applySwitch(20); },
    };
    // Each change is applied to a fresh copy of a, so the changes never stack. Every case must
    // break both equality and the hash; applySwitch(20) is the switch that the busyLines name.
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        stageInPlay c = a;
        changes[i](c);
        EXPECT_FALSE(c == a) << i;
        EXPECT_NE(c.hash(), a.hash()) << i;
    }
}

// step must give exactly what stepToPicture followed by finishStep gives, in every outcome field,
// in the value and in its hash.
TEST(stageInPlayTest, stepAndItsTwoHalvesGiveTheSameValue) {
    const stageGrid fileGrid = busyStage();
    stageInPlay whole;
    stageInPlay halves;
    whole.start(fileGrid, busyLines, 3);
    halves.start(fileGrid, busyLines, 3);
    int failingFrames = 0;
    int counted = 0;
    for (int frame = 1; frame <= 2500; ++frame) {
        // Reading the failing flag from whole alone is enough, because the loop checks every frame
        // that both values are equal.
        const frameInput input = whole.her.failing ? frameInput{} : inputOf(frame);
        const frameOutcome a = whole.step(input);
        halves.stepToPicture(input);
        const frameOutcome b = halves.finishStep();
        ASSERT_EQ(a.failingFrame, b.failingFrame) << frame;
        ASSERT_EQ(a.failed, b.failed) << frame;
        ASSERT_EQ(a.gameOver, b.gameOver) << frame;
        ASSERT_EQ(a.checkpoint, b.checkpoint) << frame;
        ASSERT_EQ(a.cleared, b.cleared) << frame;
        ASSERT_EQ(a.layersFollow, b.layersFollow) << frame;
        ASSERT_TRUE(whole == halves) << frame;
        ASSERT_EQ(whole.hash(), halves.hash()) << frame;
        failingFrames += a.failingFrame;
        if (a.failed || a.gameOver) {
            ++counted;
            // A counted failure and a game over both restart the stage: a game over with 3 lives,
            // a failure with the lives that are left.
            whole.start(fileGrid, busyLines, a.gameOver ? 3 : whole.lives);
            halves.start(fileGrid, busyLines, a.gameOver ? 3 : halves.lives);
        }
    }
    EXPECT_GT(failingFrames, 0);
    EXPECT_GT(counted, 0);
}

// --- when a failure is counted ---

// Runs frames until she fails; returns how many ran, or -1.
int untilFailing(stageInPlay& play, int limit = 2000) {
    // Empty input places nothing, so she walks on until the stage's one obstacle makes her fail.
    for (int frame = 1; frame <= limit; ++frame) {
        play.step(frameInput{});
        if (play.her.failing) return frame;
    }
    return -1;
}

// Each case is a 30-wide flat stage with one obstacle. framesToCount is how many frames pass from
// the frame in which failing first shows until the frame in which the failure is counted.
TEST(stageInPlayTest, aFailureIsCountedOnlyWhenHerStripEnds) {
    const struct {
        const char* what;
        stageGrid grid;
        heroAnim anim;
        int framesToCount;
    } cases[] = {
        {"wall", withCell(flatStage(30), 8, 13, 1), heroAnim::bump, 29},
        {"meteor", withCell(flatStage(30), 8, 3, 9), heroAnim::crush, 11},
        {"rock", withCell(flatStage(30), 16, 13, 10), heroAnim::collision, 29},
        {"stone", withCell(flatStage(30), 6, 13, 11), heroAnim::fall, 59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stageInPlay play;
        play.start(c.grid, {}, 3);
        // A result of -1 would mean she never failed within the limit.
        ASSERT_GT(untilFailing(play), 0);
        EXPECT_EQ(play.her.anim, c.anim);
        int frames = 0;
        frameOutcome outcome;
        do {
            outcome = play.step(frameInput{});
            ++frames;
            // Every frame from the start of failing up to the counting frame must report
            // failingFrame.
            ASSERT_TRUE(outcome.failingFrame);
            // Counted in the very frame her strip shows its last frame.
            ASSERT_EQ(outcome.failed, play.her.animDone) << frames;
        } while (!outcome.failed && frames < 200);
        EXPECT_EQ(frames, c.framesToCount);
        // The stage started with 3 lives, and one counted failure leaves 2.
        EXPECT_EQ(play.lives, 2);
        EXPECT_FALSE(outcome.gameOver);
    }
}

// Starting with 0 lives means the next failure ends the game.
TEST(stageInPlayTest, aFailureWithNoLifeLeftIsGameOver) {
    stageInPlay play;
    play.start(withCell(flatStage(30), 8, 13, 1), {}, 0);
    ASSERT_GT(untilFailing(play), 0);
    frameOutcome outcome;
    // The loop relies on a default-constructed frameOutcome not reporting a game over. The failure
    // at 0 lives must never report failed; it reports gameOver instead.
    for (int frame = 0; frame < 100 && !outcome.gameOver; ++frame) {
        outcome = play.step(frameInput{});
        ASSERT_FALSE(outcome.failed);
    }
    EXPECT_TRUE(outcome.gameOver);
    // The game over takes the last life as well, which leaves -1.
    EXPECT_EQ(play.lives, -1);
}

// A trap in column 6 makes her fail with the trap reaction. The failure must wait for her strip
// and the spring's strip to both end.
TEST(stageInPlayTest, aTrapCountsOnlyOnceItsSpringHasEndedToo) {
    const stageGrid grid = withCell(flatStage(30), 6, 13, 13);

    // Left alone, the spring (shown twice a frame) ends long before she does.
    stageInPlay play;
    play.start(grid, {}, 3);
    ASSERT_GT(untilFailing(play), 0);
    EXPECT_EQ(play.her.anim, heroAnim::trapReaction);
    int frames = 0;
    frameOutcome outcome;
    do {
        outcome = play.step(frameInput{});
        ++frames;
    } while (!outcome.failed && frames < 100);
    // Left alone, the failure is counted 19 frames after failing began.
    EXPECT_EQ(frames, 19);

    // Her strip ending first is not enough: the next end of hers counts.
    play.start(grid, {}, 3);
    ASSERT_GT(untilFailing(play), 0);
    // Setting the counter to 17 makes her strip end within the next 3 frames, while the spring is
    // still running.
    play.her.animCounter = 17;
    for (frames = 1; frames <= 3; ++frames) {
        outcome = play.step(frameInput{});
        ASSERT_FALSE(outcome.failed) << frames;
    }
    // Her strip has ended, but the spring has not been cut and no life has been taken, so the
    // failure is not counted yet.
    EXPECT_TRUE(play.her.animDone);
    EXPECT_FALSE(play.objects.shown[1].cutByTrap);
    EXPECT_EQ(play.lives, 3);
    // After her first end, her strip runs again. animDone must stay false on every frame until the
    // frame in which the failure is counted.
    for (frames = 1; frames <= 100; ++frames) {
        outcome = play.step(frameInput{});
        if (outcome.failed) break;
        ASSERT_FALSE(play.her.animDone) << frames;
    }
    // The failure is counted on the 20th frame of this loop.
    EXPECT_EQ(frames, 20);
    EXPECT_TRUE(play.objects.shown[1].cutByTrap);
    EXPECT_EQ(play.lives, 2);
}

// --- switches ---

TEST(stageInPlayTest, aSwitchRewritesTheWorkingGridOnly) {
    // The switch is in column 12, on row 13.
    const stageGrid fileGrid = withCell(flatStage(30), 12, 13, 12);
    // A separate copy of the grid is kept, to prove afterwards that the file grid itself was never
    // written.
    const stageGrid untouched = fileGrid;
    // Only the plain decimal column names the switch in column 12.
    const std::vector<switchLine> lines = {
        {"12", 1, 20, 13}, {"012", 1, 16, 13}, {"+12", 1, 17, 13}, {" 12", 1, 18, 13}, {"12 ", 1, 19, 13},
        {"12x", 1, 15, 13}, {"", 1, 14, 13},
    };
    stageInPlay play;
    play.start(fileGrid, lines, 3);
    // Only the plain "12" line survives, with its column text turned into the number 12 and the
    // rest kept as given.
    EXPECT_EQ(play.switches, (std::vector<switchAction>{{12, 1, 20, 13}}));

    int frames = 0;
    // The switch is the stage's only gimmick. The loop waits until it has finished, with a
    // 2000-frame cap.
    while (play.objects.gimmicks[0].state != objectState::finished && frames < 2000) {
        play.step(frameInput{});
        ++frames;
    }
    ASSERT_LT(frames, 2000);
    // The grid is indexed by row first, then column.
    EXPECT_EQ(play.grid[13][20], 1);
    // Columns 14 to 19 were the targets of the rejected lines, so they must stay empty.
    for (int column = 14; column <= 19; ++column) EXPECT_EQ(play.grid[13][static_cast<std::size_t>(column)], 0) << column;
    EXPECT_EQ(fileGrid, untouched);
    stageGrid expected = untouched;
    expected[13][20] = 1;
    EXPECT_EQ(play.grid, expected);

    // The new wall stops her.
    ASSERT_GT(untilFailing(play), 0);
    EXPECT_EQ(play.her.anim, heroAnim::bump);
    // The wall's cell starts at 20 * 32 = 640, so her right edge stops there.
    EXPECT_FLOAT_EQ(play.her.right, 640.0F);

    // A new start plays the stage as its file describes it.
    play.start(fileGrid, lines, 3);
    EXPECT_EQ(play.grid, untouched);
}

TEST(stageInPlayTest, aBlockOnTheSwitchPressesItAsSheWould) {
    const stageGrid fileGrid = withCell(flatStage(30), 12, 13, 12);
    stageInPlay play;
    play.start(fileGrid, {{"12", 1, 20, 13}}, 3);
    frameInput drop;
    // 12 * 32 + 5 = 389 and 13 * 32 + 5 = 421 put the pointer inside the switch's cell at column
    // 12, row 13.
    drop.mouseX = 12 * 32 + 5;
    drop.mouseY = 13 * 32 + 5;
    drop.releasedLeft = true;
    play.step(drop);
    ASSERT_EQ(play.objects.placedObjects.size(), 1U);
    int frames = 0;
    // The loop waits for the switch's target cell to be written, with a 200-frame cap.
    while (play.grid[13][20] == 0 && frames < 200) {
        play.step(frameInput{});
        ++frames;
    }
    ASSERT_LT(frames, 200);
    EXPECT_EQ(play.objects.gimmicks[0].state, objectState::finished);
    EXPECT_EQ(play.grid[13][20], 1);
    // The file grid stays as loaded; only the working grid changes.
    EXPECT_EQ(fileGrid[13][20], 0);
}

TEST(stageInPlayTest, bothButtonsReleasedTogetherPlaceOnlyASquare) {
    stageInPlay play;
    play.start(flatStage(40), {}, 3);
    frameInput both;
    both.mouseX = 300;
    both.mouseY = 200;
    both.releasedLeft = true;
    both.releasedRight = true;
    play.step(both);
    ASSERT_EQ(play.objects.placedObjects.size(), 1U);
    EXPECT_EQ(play.objects.placedObjects[0].kind, objectKind::square);
    // The pointer at (300, 200) falls in column 9 and row 6. The block is placed at the cell's
    // centre: 9 * 32 + 16 = 304 and 6 * 32 + 16 = 208.
    EXPECT_FLOAT_EQ(play.objects.placedObjects[0].x, 304.0F);
    EXPECT_FLOAT_EQ(play.objects.placedObjects[0].targetY, 208.0F);
}

}  // namespace
}  // namespace komorebi
