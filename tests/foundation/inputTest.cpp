// SPDX-License-Identifier: MIT
#include <climits>

#include "app/input.h"
#include "resource/intToText.h"
#include "testSupport.h"

namespace komorebi {
namespace {

using inputTest = test::worldTest;

TEST_F(inputTest, releaseReportedOnceAfterHeldPolls) {
    mouseButtonLatch latch;
    platform_->setButtons(mouseLeft);
    EXPECT_FALSE(pollMouseReleases(latch).left);
    EXPECT_FALSE(pollMouseReleases(latch).left);
    platform_->setButtons(0);
    EXPECT_TRUE(pollMouseReleases(latch).left);
    EXPECT_FALSE(pollMouseReleases(latch).left);
}

TEST_F(inputTest, pressAndReleaseBetweenPollsReportsNothing) {
    mouseButtonLatch latch;
    pollMouseReleases(latch);  // every button up
    platform_->setButtons(mouseLeft | mouseRight | mouseMiddle);
    platform_->setButtons(0);
    // Only what a poll saw held can be released: the short click is lost.
    const mouseReleases released = pollMouseReleases(latch);
    EXPECT_FALSE(released.left);
    EXPECT_FALSE(released.right);
    EXPECT_FALSE(released.middle);
    // And it leaves nothing armed behind.
    platform_->setButtons(mouseLeft);
    EXPECT_FALSE(pollMouseReleases(latch).left);
    platform_->setButtons(0);
    EXPECT_TRUE(pollMouseReleases(latch).left);
}

TEST_F(inputTest, eachButtonHasItsOwnBitAndTwoLatchesAreIndependent) {
    mouseButtonLatch first;
    mouseButtonLatch second;
    platform_->setButtons(mouseRight | mouseMiddle);
    pollMouseReleases(first);
    platform_->setButtons(mouseMiddle);
    const mouseReleases fromFirst = pollMouseReleases(first);
    EXPECT_FALSE(fromFirst.left);
    EXPECT_TRUE(fromFirst.right);
    EXPECT_FALSE(fromFirst.middle);
    // The second latch never saw the right button down.
    const mouseReleases fromSecond = pollMouseReleases(second);
    EXPECT_FALSE(fromSecond.right);
    platform_->setButtons(0);
    EXPECT_TRUE(pollMouseReleases(first).middle);
    EXPECT_TRUE(pollMouseReleases(second).middle);
    // Three readings per poll, one per button.
    EXPECT_EQ(traceOps("getMouseButtons").size(), 15U);  // five polls
}

TEST(intToText, zeroSignsAndBothEnds) {
    EXPECT_EQ(intToText(0), "0");
    EXPECT_EQ(intToText(-15), "-15");
    EXPECT_EQ(intToText(INT_MAX), "2147483647");
    EXPECT_EQ(intToText(INT_MIN), "-2147483648");
}

}  // namespace
}  // namespace komorebi
