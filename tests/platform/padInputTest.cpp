// SPDX-License-Identifier: MIT
#include "platform/input/padInput.h"

#include <gtest/gtest.h>

#include "platform/fatalError.h"
#include "platform/input/inputScript.h"
#include "platform/input/keyNames.h"

namespace komorebi {
namespace {

// Polls of d-pad held until the pointer has gone `distance` pixels.
int pollsToCover(int distance) {
    float gone = 0.0F;
    int polls = 0;
    while (gone < static_cast<float>(distance)) gone += dpadStep(++polls);
    return polls;
}

TEST(padInput, thePointerIsSlowForAimingAndQuickAcrossTheScreen) {
    // One press is one pixel: a cell's edge is never jumped over.
    EXPECT_EQ(dpadStep(1), 1.0F);
    EXPECT_EQ(dpadStep(0), 0.0F);
    // The next cell, 32 px away, in a quarter of a second or so at 60 frames: easy to stop on.
    EXPECT_GE(pollsToCover(32), 10);
    EXPECT_LE(pollsToCover(32), 20);
    // Across the screen within two seconds.
    EXPECT_LE(pollsToCover(640), 120);
    struct stickCase {
        int deflection;
        float atLeast;
        float atMost;
    };
    const stickCase cases[] = {
        {0, 0.0F, 0.0F},
        {stickDeadZone, 0.0F, 0.0F},  // a stick at rest drifts nowhere
        {-stickDeadZone, 0.0F, 0.0F},
        {14000, 0.1F, 1.0F},           // a slight tilt: under a pixel a frame, for aiming
        {stickLimit, 9.0F, 11.0F},     // full tilt: across the screen in about a second
        {-stickLimit, -11.0F, -9.0F},
        {-32768, -11.0F, -9.0F},
    };
    for (const stickCase& c : cases) {
        EXPECT_GE(stickStep(c.deflection), c.atLeast) << c.deflection;
        EXPECT_LE(stickStep(c.deflection), c.atMost) << c.deflection;
    }
}

TEST(padInput, inAMenuThePadIsTheArrowsEnterAndEsc) {
    struct menuCase {
        padButton button;
        int key;
    };
    const menuCase cases[] = {
        {padButton::up, keys::up},       {padButton::down, keys::down}, {padButton::left, keys::left},
        {padButton::right, keys::right}, {padButton::a, keys::enter},   {padButton::b, keys::escape},
        {padButton::start, keys::escape},
    };
    for (const menuCase& c : cases) {
        padState pad;
        inputState input;
        pad.press(c.button);
        applyPad(pad, input, padMode::menu, padBindings{});
        EXPECT_TRUE(input.keyHeld(c.key)) << padButtonName(c.button);
        EXPECT_EQ(input.heldButtons(), 0) << padButtonName(c.button);
        pad.release(c.button);
        applyPad(pad, input, padMode::menu, padBindings{});
        EXPECT_FALSE(input.keyHeld(c.key)) << padButtonName(c.button);
    }
    padState pad;
    inputState input;
    pad.stickY = -stickLimit;
    applyPad(pad, input, padMode::menu, padBindings{});
    EXPECT_TRUE(input.keyHeld(keys::up));
    EXPECT_EQ(input.mouseX, 0);  // the pointer stays where the mouse left it
}

TEST(padInput, inPlayThePadMovesThePointerAndDropsBlocksByItsBindings) {
    padState pad;
    inputState input;
    input.mouseX = 100;
    input.mouseY = 100;
    pad.press(padButton::right);
    EXPECT_TRUE(applyPad(pad, input, padMode::cursor, padBindings{}));
    EXPECT_EQ(input.mouseX, 101);
    pad.release(padButton::right);
    pad.press(padButton::a);
    EXPECT_FALSE(applyPad(pad, input, padMode::cursor, padBindings{}));
    EXPECT_EQ(input.heldButtons(), mouseLeft);
    EXPECT_FALSE(input.keyHeld(keys::enter));
    pad.release(padButton::a);
    pad.press(padButton::b);
    applyPad(pad, input, padMode::cursor, padBindings{});
    EXPECT_EQ(input.heldButtons(), mouseRight);
    pad.release(padButton::b);

    // Bindings from the settings: squares on X, ramps on Y.
    padBindings own;
    own.square = padButton::x;
    own.ramp = padButton::y;
    pad.press(padButton::y);
    applyPad(pad, input, padMode::cursor, own);
    EXPECT_EQ(input.heldButtons(), mouseRight);
    pad.release(padButton::y);

    // A tap let go within one poll still drops, for that poll.
    pad.press(padButton::x);
    pad.release(padButton::x);
    applyPad(pad, input, padMode::cursor, own);
    EXPECT_EQ(input.heldButtons(), mouseLeft);
    applyPad(pad, input, padMode::cursor, own);
    EXPECT_EQ(input.heldButtons(), 0);

    // Start pauses once per press, as Esc does.
    pad.press(padButton::start);
    applyPad(pad, input, padMode::cursor, own);
    EXPECT_TRUE(input.pausePulse);
    input.pausePulse = false;
    applyPad(pad, input, padMode::cursor, own);
    EXPECT_FALSE(input.pausePulse);
}

TEST(padInput, thePointerStaysOnTheScreen) {
    padState pad;
    inputState input;
    input.mouseX = 2;
    input.mouseY = 478;
    pad.stickX = -stickLimit;
    pad.stickY = stickLimit;
    for (int i = 0; i < 10; ++i) applyPad(pad, input, padMode::cursor, padBindings{});
    EXPECT_EQ(input.mouseX, 0);
    EXPECT_EQ(input.mouseY, 479);
}

TEST(padInput, theInputScriptTakesPadLines) {
    const auto script = parseInputScript("5 pad press start\n6 pad release a\n7 pad stick -32767 120\n");
    ASSERT_EQ(script.size(), 3U);
    auto at = script.begin();
    EXPECT_EQ(at->second.what, inputEvent::type::padPress);
    EXPECT_EQ(at->second.pad, padButton::start);
    ++at;
    EXPECT_EQ(at->second.what, inputEvent::type::padRelease);
    EXPECT_EQ(at->second.pad, padButton::a);
    ++at;
    EXPECT_EQ(at->second.what, inputEvent::type::padStick);
    EXPECT_EQ(at->second.x, -32767);
    EXPECT_EQ(at->second.y, 120);
    for (const char* bad : {"1 pad press z\n", "1 pad\n", "1 pad stick 0\n", "1 pad stick 40000 0\n", "1 pad hold a\n",
                            "1 pad press a b\n"})
        EXPECT_THROW(parseInputScript(bad), fatalError) << bad;
    inputScriptWriter writer;
    writer.padPress(3, padButton::leftShoulder);
    writer.padRelease(4, padButton::leftShoulder);
    EXPECT_EQ(parseInputScript(writer.text()).size(), 2U);
    for (int i = 0; i < static_cast<int>(padButton::count); ++i) {
        padButton back{};
        ASSERT_TRUE(padButtonFromName(padButtonName(static_cast<padButton>(i)), back));
        EXPECT_EQ(back, static_cast<padButton>(i));
    }
}

}  // namespace
}  // namespace komorebi
