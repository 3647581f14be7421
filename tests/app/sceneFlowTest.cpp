// SPDX-License-Identifier: MIT
// Scenes built by code, and scenes whose construction fails half-way: what
// they had loaded goes with them.
#include <filesystem>
#include <memory>
#include <string>

#include "app/sceneFlow.h"
#include "platform/fatalError.h"
#include "play/gameMainSequence.h"
#include "playWorld.h"
#include "scene/ending.h"
#include "scene/title.h"
#include "scene/tmLogo.h"

namespace komorebi::test {
namespace {

using sceneFlowTest = playWorld;

TEST_F(sceneFlowTest, eachCodeBuildsItsScene) {
    EXPECT_NE(dynamic_cast<tmLogo*>(makeScene(sceneCode::logo).get()), nullptr);
    EXPECT_NE(dynamic_cast<title*>(makeScene(sceneCode::title).get()), nullptr);
    const auto play = makeScene(sceneCode::playThrough);
    ASSERT_NE(dynamic_cast<gameMainSequence*>(play.get()), nullptr);
    EXPECT_EQ(static_cast<gameMainSequence&>(*play).currentCode, codeOpening);
    EXPECT_NE(dynamic_cast<ending*>(makeScene(sceneCode::ending).get()), nullptr);
    EXPECT_EQ(makeScene(sceneCode::quit), nullptr);
    writeStage(3, flatStage());
    writeGimmicks(3, "");
    const auto atStage = makePlayThroughAt(3);
    ASSERT_NE(dynamic_cast<gameMainSequence*>(atStage.get()), nullptr);
    EXPECT_EQ(static_cast<gameMainSequence&>(*atStage).currentCode, codeGameMain);
    EXPECT_EQ(static_cast<gameMainSequence&>(*atStage).context().stageNumber, 3);
}

TEST_F(sceneFlowTest, aSceneThatFailsHalfWayLeavesNothingLoaded) {
    struct failure {
        const char* name;
        sceneCode code;
        const char* removed;
        const char* message;
    };
    const failure cases[] = {
        // Every picture of the logo is loaded before its sound.
        {"logo without its sound", sceneCode::logo, "data/se/team_logo.mp3",
         "サウンド読み込みエラー：data/se/team_logo.mp3が存在するかを確認してください"},
        // The selection frame is loaded before the buttons.
        {"title without its end button", sceneCode::title, "data/graph/title/game_end.png",
         "画像読み込みエラー:data/graph/title/game_end.pngを読み込めませんでした"},
        {"play-through without the rock", sceneCode::playThrough, "data/graph/gamaMain/object/rock.png",
         "画像読み込みエラー:data/graph/gamaMain/object/rock.pngを読み込めませんでした"},
        // Every picture of the play-through is loaded before the first stage is read.
        {"play-through without stage 0", sceneCode::playThrough, "data/text/map_0",
         "data/text/map_0をrでオープンできませんでした。"},
        // The story is open while the pictures load.
        {"ending without its last picture", sceneCode::ending, "data/graph/gamaMain/object/ground2.png",
         "画像読み込みエラー:data/graph/gamaMain/object/ground2.pngを読み込めませんでした"},
    };
    for (const failure& each : cases) {
        SCOPED_TRACE(each.name);
        writeGameData();
        std::filesystem::remove(each.removed);
        const std::size_t loadsBefore = traceOps("loadImage").size();
        try {
            makeScene(each.code);
            ADD_FAILURE() << "no error";
        } catch (const fatalError& error) {
            EXPECT_STREQ(error.what(), each.message);
        }
        EXPECT_GT(traceOps("loadImage").size(), loadsBefore + 1);  // it did get some way
        EXPECT_EQ(platform_->loadedImageCount(), 0);
        EXPECT_EQ(platform_->loadedSoundCount(), 0);
        EXPECT_EQ(platform_->openFileCount(), 0);
    }
}

}  // namespace
}  // namespace komorebi::test
