// SPDX-License-Identifier: MIT
#include "play/gameMainSequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/stageInPlay.h"
#include "play/gameMain.h"
#include "platform/fatalError.h"
#include "play/dead.h"
#include "play/gameOver.h"
#include "play/opening.h"
#include "play/pause.h"
#include "playWorld.h"
#include "scene/ending.h"
#include "scene/title.h"

namespace komorebi::test {
namespace {

// 20 x 16: start sign on the ground at the left; hole columns, if any, fall through.
stageGrid stageWithHole(int holeFrom = -1, int holeTo = -1) {
    stageGrid rows = test::flatStage();
    for (int c = holeFrom; c >= 0 && c <= holeTo; ++c) {
        rows[14][static_cast<std::size_t>(c)] = 0;
        rows[15][static_cast<std::size_t>(c)] = 0;
    }
    return rows;
}

class gameMainSequenceTest : public playWorld {
protected:
    void SetUp() override {
        playWorld::SetUp();
        writeFile("data/text/opening", "\x82\xa0\x82\xa2\r\n");
    }

    // Clicks the opening away; true once the gameplay runs.
    bool clickThroughOpening(gameMainSequence& scene) {
        for (int i = 0; i < 10 && scene.currentCode == codeOpening; ++i) click(scene, 0, 0);
        return scene.currentCode == codeGameMain;
    }
    // Frames until the scene switches away from code, at most limit.
    int runWhile(gameMainSequence& scene, int code, int limit) {
        int frames = 0;
        while (scene.currentCode == code && frames < limit) {
            EXPECT_EQ(step(scene), &scene);
            ++frames;
        }
        return frames;
    }
    std::size_t loadSoundCount() const { return traceOps("loadSound").size(); }
    static const gameMain* gameplayOf(const gameMainSequence& scene) { return dynamic_cast<const gameMain*>(scene.current); }
    static bool isGameplay(const gameMainSequence& scene) { return gameplayOf(scene) != nullptr; }
};

TEST_F(gameMainSequenceTest, startsWithTheOpeningEnteredOverStageZero) {
    gameMainSequence scene;
    // Order: the two selection frames, the catalogue, the stage file, then the opening's enter.
    std::vector<std::string> order;
    for (const auto& line : platform_->trace()) {
        const std::string call = line.substr(line.find(' ') + 1);
        if (call.rfind("loadImage", 0) == 0 || call.rfind("openFile", 0) == 0) order.push_back(call);
    }
    // The notices (failure causes, stage cleared), then the threats' evening
    // pictures, come after what was always loaded.
    ASSERT_EQ(order.size(), 2U + 54U + 9U + 5U + 1U + 1U + 1U);
    EXPECT_EQ(order[0], "loadImage data/graph/title/select_frame.png");
    EXPECT_EQ(order[1], "loadImage data/graph/title/select_frame.png");
    EXPECT_EQ(order[2], "loadImage data/graph/title/game_start.png");
    EXPECT_EQ(order[55], "loadImage data/graph/gamaMain/gameover/white_background.png");
    EXPECT_EQ(order[56], "loadImage data/graph/gamaMain/etc/cause_wall.png");
    EXPECT_EQ(order[64], "loadImage data/graph/gamaMain/etc/blocks_used.png");
    EXPECT_EQ(order[65], "loadImage data/graph/gamaMain/object/stone_evening.png");
    EXPECT_EQ(order[69], "loadImage data/graph/gamaMain/object/trap_work_evening.png");
    EXPECT_EQ(order[70], "openFile data/text/map_0");
    EXPECT_EQ(order[71], "loadImage data/graph/etc/message_box.png");
    EXPECT_EQ(order[72], "openFile data/text/opening");
    EXPECT_EQ(scene.currentCode, codeOpening);
    ASSERT_NE(dynamic_cast<opening*>(scene.current), nullptr);
    EXPECT_TRUE(scene.enterPending);
    const playContext& context = scene.context();
    EXPECT_EQ(context.lives, 3);
    EXPECT_EQ(context.stageNumber, 0);
    EXPECT_EQ(context.grid, readStageGrid(0));
    EXPECT_EQ(context.images->size(), 54U + 9U + 5U);
    // The opening has put her on the start sign.
    EXPECT_EQ(context.heroine->x, 48.0F);
    EXPECT_EQ(context.heroine->y, 432.0F);
    EXPECT_EQ(traceOps("showCursor").size(), 1U);
    EXPECT_EQ(loadSoundCount(), 0U);
}

TEST_F(gameMainSequenceTest, openingHandsOverToAnEnteredGameplay) {
    gameMainSequence scene;
    ASSERT_TRUE(clickThroughOpening(scene));
    EXPECT_TRUE(isGameplay(scene));
    EXPECT_EQ(traceOps("loadSound"),
              std::vector<std::string>{std::to_string(platform_->frame()) + " loadSound data/se/v5.mp3"});
    ASSERT_NE(gameplayOf(scene), nullptr);
    EXPECT_EQ(gameplayOf(scene)->nextCode, codeGameMain);
}

TEST_F(gameMainSequenceTest, resumingFromThePauseCarriesOnWithoutEnteringAgain) {
    gameMainSequence scene;
    ASSERT_TRUE(clickThroughOpening(scene));
    const stageInPlay& play = *scene.context().play;
    ASSERT_EQ(scene.context().heroine, &play.her);
    // A block placed and some walking done.
    click(scene, 400, 200);
    for (int i = 0; i < 30; ++i) step(scene);
    ASSERT_EQ(play.objects.placedObjects.size(), 1U);
    const stageObject block = play.objects.placedObjects[0];
    const float heroineX = play.her.x;
    const std::size_t gimmicks = play.objects.gimmicks.size();
    const std::size_t sounds = loadSoundCount();

    platform_->setSpace(true);
    step(scene);
    EXPECT_EQ(scene.currentCode, codePause);
    ASSERT_NE(dynamic_cast<pause*>(scene.current), nullptr);
    platform_->setSpace(false);
    for (int i = 0; i < 10; ++i) step(scene);
    click(scene, 320, 250);
    ASSERT_EQ(scene.currentCode, codeGameMain);
    EXPECT_TRUE(isGameplay(scene));
    EXPECT_TRUE(scene.enterPending);
    EXPECT_EQ(loadSoundCount(), sounds);
    EXPECT_EQ(play.her.x, heroineX);
    ASSERT_EQ(play.objects.placedObjects.size(), 1U);
    EXPECT_EQ(play.objects.placedObjects[0].y, block.y);
    EXPECT_EQ(play.objects.placedObjects[0].state, block.state);
    EXPECT_EQ(play.objects.gimmicks.size(), gimmicks);

    // The resuming release was taken by the pause: no second block appears.
    step(scene);
    EXPECT_EQ(play.objects.placedObjects.size(), 1U);
    EXPECT_EQ(play.her.x, heroineX + 0.5F);

    // Pausing again enters the pause afresh, so it stays up.
    platform_->setSpace(true);
    step(scene);
    platform_->setSpace(false);
    EXPECT_EQ(scene.currentCode, codePause);
    for (int i = 0; i < 5; ++i) step(scene);
    EXPECT_EQ(scene.currentCode, codePause);
}

TEST_F(gameMainSequenceTest, quittingFromThePauseRaisesTheExitRequest) {
    gameMainSequence scene;
    ASSERT_TRUE(clickThroughOpening(scene));
    platform_->setSpace(true);
    step(scene);
    platform_->setSpace(false);
    auto* screen = dynamic_cast<pause*>(scene.current);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(click(scene, 200, 390), &scene);
    EXPECT_TRUE(scene.exitRequested);
    EXPECT_EQ(scene.currentCode, codeQuit);
    EXPECT_EQ(scene.current, screen);
    // Its enter ran once more after the click.
    EXPECT_EQ(screen->nextCode, codePause);
}

TEST_F(gameMainSequenceTest, backToTheTitleFromThePauseReplacesTheScene) {
    gameMainSequence scene;
    ASSERT_TRUE(clickThroughOpening(scene));
    platform_->setSpace(true);
    step(scene);
    platform_->setSpace(false);
    auto* screen = dynamic_cast<pause*>(scene.current);
    ASSERT_NE(screen, nullptr);
    std::unique_ptr<fwSequence> next(click(scene, 320, 320));
    ASSERT_NE(dynamic_cast<title*>(next.get()), nullptr);
    EXPECT_EQ(scene.currentCode, codePause);
    EXPECT_EQ(scene.current, screen);
    EXPECT_EQ(screen->nextCode, codeTitle);  // no enter
    EXPECT_FALSE(scene.exitRequested);
}

TEST_F(gameMainSequenceTest, failuresGoThroughTheFailureDisplayThenGameOverAndContinue) {
    writeStage(0, stageWithHole(4, 6));
    gameMainSequence scene;
    ASSERT_TRUE(clickThroughOpening(scene));
    for (int expectedLives = 2; expectedLives >= 0; --expectedLives) {
        SCOPED_TRACE(expectedLives);
        const std::size_t sounds = loadSoundCount();
        ASSERT_LT(runWhile(scene, codeGameMain, 2000), 2000);
        ASSERT_EQ(scene.currentCode, codeDead);
        ASSERT_NE(dynamic_cast<dead*>(scene.current), nullptr);
        EXPECT_EQ(scene.context().lives, expectedLives);
        EXPECT_EQ(runWhile(scene, codeDead, 1000), 180);
        ASSERT_TRUE(isGameplay(scene));
        EXPECT_EQ(loadSoundCount(), sounds + 1);  // entered again
        EXPECT_EQ(scene.context().heroine->x, 48.0F);
    }
    ASSERT_LT(runWhile(scene, codeGameMain, 2000), 2000);
    ASSERT_EQ(scene.currentCode, codeGameOver);
    ASSERT_NE(dynamic_cast<gameOver*>(scene.current), nullptr);
    EXPECT_EQ(scene.context().heroine->anim, heroAnim::crouch);  // entered
    EXPECT_EQ(scene.context().lives, 0);

    click(scene, 320, 250);
    ASSERT_LT(runWhile(scene, codeGameOver, 1000), 1000);
    ASSERT_EQ(scene.currentCode, codeDead);
    EXPECT_EQ(scene.context().lives, 3);
    EXPECT_EQ(scene.context().stageNumber, 0);
    step(scene);
    // The lives, after the retry icon; then what made her fail.
    EXPECT_EQ(opsInLastFrame("drawRegion").at(1), regionCall("data/graph/gamaMain/etc/number3.png", 332, 224, 0, 16, 32));
    EXPECT_EQ(opsInLastFrame("drawRegion").back(),
              regionCall("data/graph/gamaMain/etc/cause_fall.png", 140, 314, 0, 360, 52));
}

TEST_F(gameMainSequenceTest, gameOverBackToTheTitleReplacesTheScene) {
    writeStage(0, stageWithHole(4, 6));
    gameMainSequence scene;
    ASSERT_TRUE(clickThroughOpening(scene));
    while (scene.currentCode != codeGameOver && platform_->frame() < 10000) step(scene);
    ASSERT_EQ(scene.currentCode, codeGameOver);
    click(scene, 320, 320);
    fwSequence* next = &scene;
    for (int i = 0; i < 300 && next == &scene; ++i) next = step(scene);
    std::unique_ptr<fwSequence> owned(next == &scene ? nullptr : next);
    EXPECT_NE(dynamic_cast<title*>(owned.get()), nullptr);
    EXPECT_EQ(scene.currentCode, codeGameOver);
}

TEST_F(gameMainSequenceTest, aClearedStageShowsTheLivesThenEntersTheNextStage) {
    writeStage(1, stageWithHole());
    writeGimmicks(1, "");
    gameMainSequence scene;
    ASSERT_TRUE(clickThroughOpening(scene));
    ASSERT_LT(runWhile(scene, codeGameMain, 3000), 3000);
    ASSERT_EQ(scene.currentCode, codeDead);
    EXPECT_EQ(scene.context().stageNumber, 1);
    EXPECT_EQ(scene.context().lives, 4);
    EXPECT_EQ(runWhile(scene, codeDead, 1000), 180);
    EXPECT_TRUE(isGameplay(scene));
    EXPECT_EQ(scene.context().heroine->x, 48.0F);
}

TEST_F(gameMainSequenceTest, startingAtAStageSkipsTheOpeningAndClearingTheLastGoesToTheEnding) {
    writeStage(8, stageWithHole());
    writeGimmicks(8, "");
    gameMainSequence scene(8);
    EXPECT_EQ(scene.currentCode, codeGameMain);
    EXPECT_TRUE(isGameplay(scene));
    EXPECT_EQ(scene.context().stageNumber, 8);
    EXPECT_EQ(scene.context().lives, 3);
    EXPECT_EQ(scene.context().grid, readStageGrid(8));
    EXPECT_EQ(traceOps("loadSound").size(), 1U);
    EXPECT_NE(traceOps("loadSound")[0].find("data/se/n43.mp3"), std::string::npos);
    const auto opened = traceOps("openFile");
    EXPECT_TRUE(std::none_of(opened.begin(), opened.end(),
                             [](const std::string& line) { return line.find("opening") != std::string::npos; }));

    fwSequence* next = &scene;
    for (int i = 0; i < 3000 && next == &scene; ++i) next = step(scene);
    std::unique_ptr<fwSequence> owned(next == &scene ? nullptr : next);
    ASSERT_NE(dynamic_cast<ending*>(owned.get()), nullptr);
    EXPECT_EQ(scene.currentCode, codeGameMain);
    EXPECT_EQ(scene.context().stageNumber, 9);
}

TEST_F(gameMainSequenceTest, destructionReleasesEverythingItLoaded) {
    {
        gameMainSequence scene;
        ASSERT_TRUE(clickThroughOpening(scene));
        for (int i = 0; i < 5; ++i) step(scene);
    }
    EXPECT_EQ(traceOps("deleteImage").size(), traceOps("loadImage").size());
    EXPECT_EQ(platform_->openFileCount(), 0);
    const auto sounds = traceOps("deleteSound");
    ASSERT_FALSE(sounds.empty());
    EXPECT_NE(sounds.back().find("data/se/v5.mp3"), std::string::npos);
}

TEST_F(gameMainSequenceTest, aMissingFirstStageIsFatal) {
    std::filesystem::remove("data/text/map_0");
    try {
        gameMainSequence scene;
        FAIL() << "no error";
    } catch (const fatalError& message) {
        EXPECT_STREQ(message.what(), "data/text/map_0をrでオープンできませんでした。");
    }
}

}  // namespace
}  // namespace komorebi::test
