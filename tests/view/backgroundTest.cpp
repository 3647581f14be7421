// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include "view/background.h"
#include "platform/headless/traceFormat.h"
#include "testSupport.h"

namespace komorebi {
namespace {

// The x of each of the two side-by-side copies of the front, middle and far layers.
struct positions {
    float front1, middle1, far1, front2, middle2, far2;
};

positions positionsOf(const background& scenery) {
    return {scenery.front1.x, scenery.middle1.x, scenery.far1.x, scenery.front2.x, scenery.middle2.x, scenery.far2.x};
}

void expectPositions(const background& scenery, const positions& expected, const std::string& what) {
    const positions got = positionsOf(scenery);
    EXPECT_FLOAT_EQ(got.front1, expected.front1) << what;
    EXPECT_FLOAT_EQ(got.middle1, expected.middle1) << what;
    EXPECT_FLOAT_EQ(got.far1, expected.far1) << what;
    EXPECT_FLOAT_EQ(got.front2, expected.front2) << what;
    EXPECT_FLOAT_EQ(got.middle2, expected.middle2) << what;
    EXPECT_FLOAT_EQ(got.far2, expected.far2) << what;
    // Every copy of every layer must stay at y 240 whatever the scrolling does.
    for (const layerPosition* p :
         {&scenery.front1, &scenery.middle1, &scenery.far1, &scenery.front2, &scenery.middle2, &scenery.far2})
        EXPECT_FLOAT_EQ(p->y, 240.0F) << what;
}

// The second copy starts 1280 pixels to the right of the first, which is one picture width.
constexpr positions atStart{320, 320, 320, 1600, 1600, 1600};

// According to these cases, stages 4 and 8 use the second forest, while 0, 3, 9 and -1 use the
// first. The far layer is the same picture for every stage.
TEST(backgroundTest, picturesByStage) {
    const struct {
        int stage;
        const char* front;
        const char* middle;
    } cases[] = {
        {0, "bgMain1_1", "bgMain2_1"}, {3, "bgMain1_1", "bgMain2_1"}, {4, "bgMain1_2", "bgMain2_2"},
        {8, "bgMain1_2", "bgMain2_2"}, {9, "bgMain1_1", "bgMain2_1"}, {-1, "bgMain1_1", "bgMain2_1"},
    };
    for (const auto& c : cases) {
        // With no image table the background can still pick its keys and move; nothing is drawn
        // here.
        background scenery(nullptr);
        scenery.setStage(c.stage);
        EXPECT_EQ(scenery.frontKey, c.front) << c.stage;
        EXPECT_EQ(scenery.middleKey, c.middle) << c.stage;
        EXPECT_EQ(scenery.farKey, "bgMain1_3") << c.stage;
        EXPECT_EQ(scenery.secondForest, c.front == std::string("bgMain1_2")) << c.stage;
    }
}

TEST(backgroundTest, constructedAsForStage0) {
    background scenery(nullptr);
    EXPECT_EQ(scenery.frontKey, "bgMain1_1");
    expectPositions(scenery, atStart, "construction");
}

TEST(backgroundTest, frontLayerWrapsAfter1707FullFrames) {
    background scenery(nullptr);
    float middle1 = 320.0F;
    float middle2 = 1600.0F;
    // Each full frame moves the front layer 0.75, the middle 0.6 and the far 0.5. After 1706
    // frames, front1 is 320 - 1279.5 = -959.5 and far1 is 320 - 853.
    for (int i = 0; i < 1706; ++i) {
        scenery.scroll(true);
        middle1 -= 0.6F;
        middle2 -= 0.6F;
    }
    // Half a pixel short of the threshold: not wrapped yet.
    expectPositions(scenery, {-959.5F, middle1, 320.0F - 853.0F, 320.5F, middle2, 1600.0F - 853.0F}, "1706 frames");
    // On frame 1707, front1 would reach -960.25 and go below -960. Both front copies then go back
    // to 320 and 1600 exactly; the other layers keep moving.
    scenery.scroll(true);
    // Only the front layer has wrapped.
    expectPositions(scenery, {320.0F, middle1 - 0.6F, 320.0F - 853.5F, 1600.0F, middle2 - 0.6F, 1600.0F - 853.5F},
                    "1707 frames");
}

TEST(backgroundTest, middleLayerMovesBySinglePrecisionSteps) {
    background scenery(nullptr);
    float expected = 320.0F;
    for (int i = 0; i < 100; ++i) {
        scenery.scroll(true);
        expected -= 0.6F;
        // Exact equality means each frame subtracts 0.6F in single precision. A total worked out
        // from the frame count, or in double, would drift by rounding and fail this check.
        ASSERT_EQ(scenery.middle1.x, expected) << i;  // bit for bit
    }
}

TEST(backgroundTest, exactlyMinus960DoesNotWrap) {
    background scenery(nullptr);
    // far1 is placed half a step from -960, so the next far step lands exactly on it.
    scenery.far1.x = -959.5F;
    scenery.far2.x = 320.5F;
    scenery.scroll(false);
    EXPECT_FLOAT_EQ(scenery.far1.x, -960.0F);
    // Reaching -960 is not enough to wrap; going past it, to -960.5, resets far1 to 320 and far2
    // to 1600.
    scenery.scroll(false);
    EXPECT_FLOAT_EQ(scenery.far1.x, 320.0F);
    EXPECT_FLOAT_EQ(scenery.far2.x, 1600.0F);
}

TEST(backgroundTest, farOnlyScrollKeepsTheNearLayersWhereTheyStopped) {
    background scenery(nullptr);
    for (int i = 0; i < 10; ++i) scenery.scroll(true);
    const positions before = positionsOf(scenery);
    // scroll(false) moves only the far layer: 4 frames x 0.5 = 2.0. The near layers keep where
    // they stopped and go on from there on the next full scroll.
    for (int i = 0; i < 4; ++i) scenery.scroll(false);
    expectPositions(
        scenery, {before.front1, before.middle1, before.far1 - 2.0F, before.front2, before.middle2, before.far2 - 2.0F},
        "far only");
    scenery.scroll(true);
    EXPECT_FLOAT_EQ(scenery.front1.x, before.front1 - 0.75F);
}

TEST(backgroundTest, setStageResetsEveryCopy) {
    background scenery(nullptr);
    // Mixed scrolls leave every layer somewhere part-way, so the reset afterwards is a real test.
    for (int i = 0; i < 3000; ++i) scenery.scroll(i % 3 != 0);
    scenery.setStage(5);
    expectPositions(scenery, atStart, "after setStage");
    EXPECT_EQ(scenery.frontKey, "bgMain1_2");
}

class backgroundDrawTest : public test::worldTest {};

TEST_F(backgroundDrawTest, drawsFarToFrontEachTwiceSideBySide) {
    test::writeGameData();
    imageTable images;
    const char* dir = "data/graph/gamaMain/bg";
    registerImage(images, "bgMain1_1", dir, "main_forest1.png", 1280, 480);
    registerImage(images, "bgMain1_2", dir, "main_forest2.png", 1280, 480);
    registerImage(images, "bgMain1_3", dir, "main_background1.png", 1280, 480);
    registerImage(images, "bgMain2_1", dir, "main_backforest1.png", 1280, 480);
    registerImage(images, "bgMain2_2", dir, "main_backforest2.png", 1280, 480);
    background scenery(&images);
    // Stage 6 gives the second-forest front and middle pictures, with the shared far picture.
    scenery.setStage(6);
    // After one full frame the far copies are at 319.5 and 1599.5, so their left edges are -320.5
    // and 959.5. The front copies are at 319.25 and 1599.25, giving -320.75 and 959.25.
    scenery.scroll(true);
    // The trace is cleared so only this draw call's lines are compared.
    platform_->clearTrace();
    scenery.draw();
    const std::string b = "data/graph/gamaMain/bg/";
    // Each copy is drawn centred: its left edge is x - 640.
    const std::string middleLeft1 = formatFloat(320.0F - 0.6F - 640.0F);
    // The middle layer's left edges are formatted the same way the trace formats them, because
    // 0.6F steps give values that are not exact.
    const std::string middleLeft2 = formatFloat(1600.0F - 0.6F - 640.0F);
    const std::vector<std::string> expected = {
        "0 drawRegion " + b + "main_background1.png -320.5 0 0 0 1280 480 1 0",
        "0 drawRegion " + b + "main_background1.png 959.5 0 0 0 1280 480 1 0",
        "0 drawRegion " + b + "main_backforest2.png " + middleLeft1 + " 0 0 0 1280 480 1 0",
        "0 drawRegion " + b + "main_backforest2.png " + middleLeft2 + " 0 0 0 1280 480 1 0",
        "0 drawRegion " + b + "main_forest2.png -320.75 0 0 0 1280 480 1 0",
        "0 drawRegion " + b + "main_forest2.png 959.25 0 0 0 1280 480 1 0",
    };
    // The order checked is far, middle, front, and within each layer the first copy comes before
    // the second.
    EXPECT_EQ(traceOps("drawRegion"), expected);
    // Images are released before TearDown removes the platform that loaded them.
    releaseImages(images);
}

}  // namespace
}  // namespace komorebi
