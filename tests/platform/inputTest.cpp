// SPDX-License-Identifier: MIT
#include <climits>
#include <set>
#include <string>

#include "platform/input/mouseLatch.h"
#include "platform/input/keyNames.h"
#include "resource/intToText.h"
#include "testSupport.h"

namespace komorebi {
namespace {

using inputTest = test::worldTest;

// A release is reported only once some poll has seen the button held. After that it is reported
// once, and not again.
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
    // The first poll records every button as up.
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

// Each row is one poll: the buttons held then, and the edges it reports as "LRM" for pressed / released.
TEST(mouseLatchTest, pressesAndReleasesAreEachReportedOnceAtTheirPoll) {
    struct poll {
        int buttons;
        const char* pressed;
        const char* released;
    };
    const poll polls[] = {
        {mouseLeft, "L", ""},                         // down in the first poll: pressed then
        {mouseLeft, "", ""},                          // held: no edge
        {mouseLeft | mouseRight, "R", ""},            // a second button goes down alone
        {mouseMiddle, "M", "LR"},                     // two up and one down in the same poll
        {0, "", "M"},
        {0, "", ""},
    };
    const auto letters = [](bool left, bool right, bool middle) {
        return std::string(left ? "L" : "") + (right ? "R" : "") + (middle ? "M" : "");
    };
    mouseButtonLatch latch;
    for (const poll& p : polls) {
        // latchMouseButtons takes the held bits directly, without reading them from the platform.
        const mouseEdges edges = latchMouseButtons(latch, p.buttons);
        EXPECT_EQ(letters(edges.pressed.left, edges.pressed.right, edges.pressed.middle), p.pressed) << p.buttons;
        EXPECT_EQ(letters(edges.released.left, edges.released.right, edges.released.middle), p.released) << p.buttons;
    }
}

// Each latch keeps its own record of what it last saw, so a change seen by one latch is never
// reported by the other.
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

// INT_MIN is checked because its magnitude does not fit in an int, so the conversion cannot simply
// negate it first.
TEST(intToText, zeroSignsAndBothEnds) {
    EXPECT_EQ(intToText(0), "0");
    EXPECT_EQ(intToText(-15), "-15");
    EXPECT_EQ(intToText(INT_MAX), "2147483647");
    EXPECT_EQ(intToText(INT_MIN), "-2147483648");
}

// For a wheel line, key holds the wheel amount instead of a key code.
struct keyScriptCase {
    const char* line;
    inputEvent::type what;
    int key;
};

class keyScriptTest : public test::worldTest, public ::testing::WithParamInterface<keyScriptCase> {};

const keyScriptCase keyScriptCases[] = {
    {"1 keydown space", inputEvent::type::keyDown, keySpace},
    {"1 keydown left ctrl", inputEvent::type::keyDown, keys::leftCtrl},
    {"1 keyup escape", inputEvent::type::keyUp, keys::escape},
    {"1 keydown z", inputEvent::type::keyDown, keys::letter('z')},
    {"1 keydown 7", inputEvent::type::keyDown, keys::digit(7)},
    {"1 keydown pagedown", inputEvent::type::keyDown, keys::pageDown},
    {"1 wheel -3", inputEvent::type::wheel, -3},
};

// Every line is at frame 1 and yields exactly one event. A key name may contain a space, as "left
// ctrl" does.
TEST_P(keyScriptTest, namesKeysAsSdlDoesLowercased) {
    const auto script = parseInputScript(GetParam().line);
    ASSERT_EQ(script.size(), 1U);
    EXPECT_EQ(script.begin()->second.what, GetParam().what);
    EXPECT_EQ(script.begin()->second.key, GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(cases, keyScriptTest, ::testing::ValuesIn(keyScriptCases));

TEST_F(inputTest, unknownKeysAndBadWheelsAreRejectedByLine) {
    for (const char* bad : {"1 keydown nosuchkey", "1 keydown", "1 wheel", "1 wheel 500", "1 wheel up"}) {
        bool rejected = false;
        try {
            parseInputScript(std::string("# comment\n") + bad);
        } catch (const std::exception& error) {
            // The test counts as rejected only an exception derived from std::exception whose
            // message names the right line.
            rejected = std::string(error.what()).find("line 2") != std::string::npos;
        }
        EXPECT_TRUE(rejected) << bad;
    }
}

TEST_F(inputTest, scriptedKeysAreHeldUntilLetGoAndTheWheelIsTakenOnce) {
    // Each processMessages call takes in the next frame's events, at frames 1, 2 and 3 in turn.
    platform_->setScript(parseInputScript("1 keydown left\n1 keydown z\n1 wheel 2\n2 wheel -1\n3 keyup left\n"));
    platform_->processMessages();
    EXPECT_EQ(platform_->keyDown(keys::left), 1);
    EXPECT_EQ(platform_->keyDown(keys::letter('z')), 1);
    EXPECT_EQ(platform_->keyDown(keySpace), 0);
    // takeWheel returns the amount gathered so far and clears it, so the second call gets 0.
    EXPECT_EQ(platform_->takeWheel(), 2);
    EXPECT_EQ(platform_->takeWheel(), 0);
    platform_->processMessages();
    EXPECT_EQ(platform_->takeWheel(), -1);
    platform_->processMessages();
    EXPECT_EQ(platform_->keyDown(keys::left), 0);
    // Letting go of left leaves z held.
    EXPECT_EQ(platform_->keyDown(keys::letter('z')), 1);
}

// The 26 letters, 10 digits and space must give 37 distinct codes, none of them 0. An unknown name
// such as "Left" yields 0.
TEST(keyNames, everyLetterAndDigitHasItsOwnCode) {
    std::set<int> codes;
    for (char c = 'a'; c <= 'z'; ++c) codes.insert(keyCodeFromName(std::string(1, c)));
    for (char c = '0'; c <= '9'; ++c) codes.insert(keyCodeFromName(std::string(1, c)));
    codes.insert(keySpace);
    EXPECT_EQ(codes.size(), 37U);
    EXPECT_EQ(codes.count(0), 0U);
    EXPECT_EQ(keyCodeFromName("Left"), 0);  // names are lowercase
}

}  // namespace
}  // namespace komorebi

