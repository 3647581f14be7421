// SPDX-License-Identifier: MIT
// The solver on small stages built for it: what it must find, and what it
// must prove impossible.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawnStage.h"
#include "solver/solver.h"

namespace komorebi::sim {
namespace {

// Rows 12 to 15 as drawn; the rows above are empty.
stageGrid flatStage(const std::string& row12, const std::string& row13, const std::string& row14,
                    const std::string& row15) {
    return test::lowStage({row12, row13, row14, row15});
}

stageInPlay entered(const stageGrid& grid) {
    stageInPlay play;
    play.start(grid, {}, 3);
    return play;
}

// The plan played on the rules as the input script would play it: each click
// is a release in its frame with the pointer where the script puts it.
struct replayed {
    bool cleared = false;
    bool failed = false;
    int mostBlocks = 0;
    int blocksPlaced = 0;
};

replayed replay(const stageInPlay& start, const std::vector<plannedClick>& plan, int frames) {
    stageInPlay play = start;
    replayed result;
    std::size_t next = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        frameInput input;
        if (next < plan.size() && plan[next].frame == frame) {
            input.mouseX = plan[next].mouseX;
            input.mouseY = plan[next].mouseY;
            input.releasedLeft = !plan[next].ramp;
            input.releasedRight = plan[next].ramp;
            const std::size_t before = play.objects.placedObjects.size();
            if (before < static_cast<std::size_t>(maxPlacedObjects)) ++result.blocksPlaced;
            ++next;
        }
        const frameOutcome outcome = play.step(input);
        result.mostBlocks = std::max(result.mostBlocks, static_cast<int>(play.objects.placedObjects.size()));
        if (play.her.failing) {
            result.failed = true;
            return result;
        }
        if (outcome.cleared) {
            result.cleared = true;
            return result;
        }
    }
    return result;
}

// A search ends as soon as it has its answer: with a block limit at the first
// plan, without one once the minimum is proved. The time only bounds a search
// that goes wrong, generously for the sanitizer builds on a busy machine.
solverOptions quick(int maxBlocks = -1) {
    solverOptions options;
    options.seconds = 600.0;
    options.threads = 2;
    options.maxBlocks = maxBlocks;
    return options;
}

// Checks a found plan: clicks far enough apart, on cells on screen, and
// played on the rules it clears the stage without a failure.
void expectPlayablePlan(const stageInPlay& start, const solverResult& result, int minGap) {
    ASSERT_EQ(result.verdict, solverVerdict::solved);
    for (std::size_t i = 0; i < result.plan.size(); ++i) {
        const plannedClick& click = result.plan[i];
        EXPECT_GE(click.frame, clickMoveLead + 1);
        EXPECT_GE(click.mouseX, 0);
        EXPECT_LT(click.mouseX, 640);
        EXPECT_GE(click.mouseY, 0);
        EXPECT_LT(click.mouseY, 480);
        if (i > 0) {
            EXPECT_GE(click.frame - result.plan[i - 1].frame, minGap);
        }
    }
    const replayed played = replay(start, result.plan, result.frames + 10);
    EXPECT_TRUE(played.cleared);
    EXPECT_FALSE(played.failed);
    EXPECT_EQ(played.blocksPlaced, result.blocks);
}

TEST(solverTest, climbsAStepOnlyWithARamp) {
    // A step one cell high from column 8: squares are walls to her.
    const stageInPlay start = entered(flatStage("..............................",
                                                ".S......######################",
                                                "##############################",
                                                "=============================="));
    const solverResult result = solveStage(start, quick(), {}, {});
    expectPlayablePlan(start, result, 20);
    ASSERT_EQ(result.blocks, 1);
    EXPECT_TRUE(result.plan[0].ramp);
    EXPECT_TRUE(result.minimumProved);
}

TEST(solverTest, bridgesAGapWithSquares) {
    // Three columns without ground: she falls unless blocks carry her. The
    // earth above would stop her on a ramp: squares are the only way.
    const stageInPlay start = entered(flatStage("......==========..............",
                                                ".S............................",
                                                "########...###################",
                                                "========...==================="));
    const solverResult result = solveStage(start, quick(10), {}, {});
    expectPlayablePlan(start, result, 20);
    for (const plannedClick& click : result.plan) EXPECT_FALSE(click.ramp) << "a ramp at frame " << click.frame;
    // No block at all cannot clear it, and the solver says so by proof.
    const solverResult none = solveStage(start, quick(0), {}, {});
    EXPECT_EQ(none.verdict, solverVerdict::exhausted);
}

TEST(solverTest, keepsToEightBlocksAtATime) {
    // Two gaps of five columns close together: ten squares in all, so the
    // second bridge can only be laid as the first one's blocks leave the screen.
    const stageInPlay start = entered(flatStage(".................................................",
                                                ".S...............................................",
                                                "######.....###########.....######################",
                                                "======.....===========.....======================"));
    const solverResult result = solveStage(start, quick(20), {}, {});
    expectPlayablePlan(start, result, 20);
    EXPECT_GT(result.blocks, maxPlacedObjects);
    const replayed played = replay(start, result.plan, result.frames + 10);
    EXPECT_LE(played.mostBlocks, maxPlacedObjects);
}

TEST(solverTest, provesAStoneAtTheStartUnbeatable) {
    // She trips over the stone long before any block can land.
    const stageInPlay start = entered(flatStage("..............................",
                                                ".Ss...........................",
                                                "##############################",
                                                "=============================="));
    const solverResult result = solveStage(start, quick(), {}, {});
    EXPECT_EQ(result.verdict, solverVerdict::exhausted);
    EXPECT_TRUE(result.plan.empty());
}

TEST(solverTest, stopsWhenAskedWithTheBestPlanSoFar) {
    const stageInPlay start = entered(flatStage("..............................",
                                                ".S......######################",
                                                "##############################",
                                                "=============================="));
    const solverResult result = solveStage(start, quick(), [] { return true; }, {});
    EXPECT_EQ(result.verdict, solverVerdict::timeLimit);
}

// For a hint, far enough is enough: the ramp over the step is the whole plan
// although a pit of ten columns (more than eight blocks) ends the stage later.
TEST(solverTest, aHintsPlanEndsPastTheSignOrAWhilePastTheFailure) {
    // A step from column 8, then the pit in columns 30 to 39.
    const char* row14 = "##############################..........##########";
    const char* row15 = "==============================..........==========";
    const struct {
        const char* name;
        const char* row12;
        const char* row13;
        bool untilSign;
        int pastFailure;
        bool solved;
    } cases[] = {
        {"past the failure", "..................................................",
         ".S......######################..........##########", false, 150, true},
        {"to the sign", "..............C...................................",
         ".S......######################..........##########", true, 0, true},
        {"a sign passed without a click is no goal", "..................................................",
         ".S..C...######################..........##########", true, 0, false},
    };
    for (const auto& c : cases) {
        const stageInPlay start = entered(flatStage(c.row12, c.row13, row14, row15));
        solverOptions options = quick(2);
        options.threads = 1;
        options.stateLimit = 300'000;  // the clear is out of reach: no search may end by proof
        options.untilSign = c.untilSign;
        options.pastFailure = c.pastFailure;
        options.dropNeedless = true;
        const solverResult result = solveStage(start, options, {}, {});
        if (!c.solved) {
            EXPECT_NE(result.verdict, solverVerdict::solved) << c.name;
            continue;
        }
        ASSERT_EQ(result.verdict, solverVerdict::solved) << c.name;
        ASSERT_EQ(result.plan.size(), 1U) << c.name;
        EXPECT_TRUE(result.plan[0].ramp) << c.name;
        const replayed played = replay(start, result.plan, 20'000);
        EXPECT_FALSE(played.cleared) << c.name;  // the pit is still to come
        const int alone = playPlan(start, {}, options).endFrame;
        solverOptions far = options;
        far.goalFrame = c.pastFailure > 0 ? alone + c.pastFailure : 0;
        EXPECT_TRUE(playPlan(start, result.plan, far).reached) << c.name;
    }
}

TEST(solverTest, dropsTheClicksAPlanGetsAsFarWithout) {
    const stageInPlay start = entered(flatStage("..............................",
                                                ".S......######################",
                                                "##############################",
                                                "=============================="));
    const solverResult found = solveStage(start, quick(1), {}, {});
    ASSERT_EQ(found.plan.size(), 1U);
    // A square behind her first, and another on the ground far ahead of her (a wall to walk into).
    const plannedClick behind{9, 0, 12, false, 16, 400};
    const plannedClick wall{found.plan[0].frame + 20, 17, 12, false, 560, 400};
    const solverOptions options = quick();
    EXPECT_EQ(forAHand(start, {behind, found.plan[0]}, options).size(), 1U);
    EXPECT_TRUE(forAHand(start, {behind, found.plan[0]}, options)[0].ramp);
    EXPECT_FALSE(playPlan(start, {found.plan[0], wall}, options).reached);
    EXPECT_TRUE(playPlan(start, {found.plan[0]}, options).reached);
    // The ramp made as soon as it can be still does; for a hand it waits a second.
    plannedClick early = found.plan[0];
    early.frame = clickMoveLead + 1;
    ASSERT_TRUE(playPlan(start, {early}, options).reached);
    solverOptions hand = options;
    hand.firstClickFrom = 60;
    const std::vector<plannedClick> given = forAHand(start, {early}, hand);
    ASSERT_EQ(given.size(), 1U);
    EXPECT_GE(given[0].frame, 60);
    EXPECT_TRUE(playPlan(start, given, options).reached);
    // A cell off screen is no click: the stage's last column, far out of view at the start.
    EXPECT_FALSE(playPlan(start, {{early.frame, 29, 12, true, 0, 0}, found.plan[0]}, options).reached);
}

TEST(solverTest, writesEachClickAsAMoveAPressAndARelease) {
    const std::vector<plannedClick> plan = {{40, 3, 13, true, 112, 432}, {80, 5, 12, false, 176, 400}};
    EXPECT_EQ(planScript(plan),
              "32 mouse 112 432\n34 press right\n40 release right\n"
              "72 mouse 176 400\n74 press left\n80 release left\n");
}

}  // namespace
}  // namespace komorebi::sim
