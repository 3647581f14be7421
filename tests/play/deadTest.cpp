// SPDX-License-Identifier: MIT
#include "play/dead.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/input/keyNames.h"
#include "platform/text/textCodec.h"
#include "playWorld.h"

namespace komorebi::test {
namespace {

class deadTest : public playWorld {};

std::string digitAt(int digit, int centreX) {
    return regionCall("data/graph/gamaMain/etc/number" + std::to_string(digit) + ".png", centreX - 8, 224, 0, 16, 32);
}

TEST_F(deadTest, showsTheRetryIconAndUpToTwoDigitsOfTheLives) {
    struct livesCase {
        int lives;
        std::vector<std::string> digits;
    };
    const livesCase cases[] = {
        {0, {digitAt(0, 340)}},
        {3, {digitAt(3, 340)}},
        {9, {digitAt(9, 340)}},
        {10, {digitAt(1, 340), digitAt(0, 360)}},
        {12, {digitAt(1, 340), digitAt(2, 360)}},
        {99, {digitAt(9, 340), digitAt(9, 360)}},
        {100, {digitAt(0, 340)}},  // tens of 10 are dropped, the last digit stays
        {123, {digitAt(3, 340)}},
        {-1, {}},
    };
    for (const livesCase& c : cases) {
        SCOPED_TRACE(c.lives);
        sharedPlayState state;
        state.context.lives = c.lives;
        dead screen(&state.context);
        screen.enter();
        step(screen);
        const auto drawn = opsInLastFrame("drawRegion");
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn[0], regionCall("data/graph/gamaMain/etc/replay_icon.png", 268, 224, 0, 64, 32));
        ASSERT_GE(drawn.size(), 1 + c.digits.size());
        EXPECT_EQ(std::vector<std::string>(drawn.begin() + 1, drawn.begin() + 1 + static_cast<long>(c.digits.size())),
                  c.digits);
        // Then what made her fail: its picture and its words, nothing more.
        EXPECT_EQ(drawn.size(), 1 + c.digits.size() + 2);
    }
}

TEST_F(deadTest, returnsToTheGameplayOnTheHundredAndEightiethFrame) {
    sharedPlayState state;
    dead screen(&state.context);
    screen.enter();
    EXPECT_EQ(stepWhile(screen, codeDead, 500), 180);
    // The next visit counts from the start again.
    screen.enter();
    EXPECT_EQ(stepWhile(screen, codeDead, 500), 180);
}

TEST_F(deadTest, clicksCannotCutItShort) {
    sharedPlayState state;
    dead screen(&state.context);
    screen.enter();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(click(screen, 320, 240), codeDead);
    EXPECT_EQ(stepWhile(screen, codeDead, 500), 140);
}

TEST_F(deadTest, enterRereadsTheLives) {
    sharedPlayState state;
    dead screen(&state.context);
    state.context.lives = 5;
    screen.enter();
    state.context.lives = 7;
    step(screen);
    EXPECT_EQ(opsInLastFrame("drawRegion")[1], digitAt(5, 340));
    screen.enter();
    step(screen);
    EXPECT_EQ(opsInLastFrame("drawRegion")[1], digitAt(7, 340));
}

bool drawsPicture(const std::vector<std::string>& drawn, const std::string& file) {
    const std::string path = "data/graph/gamaMain/" + file + " ";
    for (const std::string& call : drawn) {
        if (call.rfind("drawRegion " + path, 0) == 0) return true;
    }
    return false;
}

TEST_F(deadTest, saysWhatMadeHerFailWithAPictureOfIt) {
    // The threats dark in the day are drawn over in their pale colours on the black of this screen.
    const struct {
        failureCause cause;
        std::pair<const char*, const char*> files;
        const char* pale;
    } cases[] = {
        {failureCause::wall, {"object/ground1.png", "etc/cause_wall.png"}, nullptr},
        {failureCause::block, {"object/square.png", "etc/cause_block.png"}, nullptr},
        {failureCause::rock, {"object/rock.png", "etc/cause_rock.png"}, "object/rock_evening.png"},
        {failureCause::meteor, {"object/meteo.png", "etc/cause_meteor.png"}, nullptr},
        {failureCause::stone, {"object/stone.png", "etc/cause_stone.png"}, "object/stone_evening.png"},
        {failureCause::trap, {"object/trap.png", "etc/cause_trap.png"}, "object/trap_evening.png"},
        {failureCause::fall, {"player/down.png", "etc/cause_fall.png"}, nullptr},
    };
    for (const auto& [cause, files, pale] : cases) {
        SCOPED_TRACE(files.second);
        sharedPlayState state;
        state.context.lastAttempt = attemptResult{false, cause, 0, 3};
        dead screen(&state.context);
        screen.enter();
        step(screen);
        const auto drawn = opsInLastFrame("drawRegion");
        EXPECT_TRUE(drawsPicture(drawn, files.first));
        EXPECT_TRUE(drawsPicture(drawn, files.second));
        std::size_t paleDrawn = 0;
        for (const std::string& call : drawn) paleDrawn += call.find("_evening.png") != std::string::npos ? 1U : 0U;
        if (pale == nullptr) {
            EXPECT_EQ(paleDrawn, 0U);
        } else {
            EXPECT_EQ(paleDrawn, 1U);
            // Right over the usual picture, at its place.
            for (std::size_t i = 0; i + 1 < drawn.size(); ++i) {
                if (drawn[i].rfind("drawRegion data/graph/gamaMain/" + std::string(files.first) + " ", 0) != 0) continue;
                const std::string place = drawn[i].substr(drawn[i].find(".png ") + 5);
                EXPECT_EQ(drawn[i + 1], "drawRegion data/graph/gamaMain/" + std::string(pale) + " " + place);
            }
        }
        EXPECT_FALSE(drawsPicture(drawn, "etc/stage_clear.png"));
        // The attempted stage by its number, counted from 1.
        const auto texts = opsInLastFrame("drawText");
        ASSERT_EQ(texts.size(), 1U);
        EXPECT_NE(texts[0].find(textHex(utf8ToCp932("ステージ 4"))), std::string::npos) << texts[0];
    }
}

TEST_F(deadTest, aClearSaysStageClearedWithTheBlocksUsed) {
    sharedPlayState state;
    state.context.lastAttempt = attemptResult{true, failureCause::fall, 12, 0};
    dead screen(&state.context);
    screen.enter();
    step(screen);
    const auto drawn = opsInLastFrame("drawRegion");
    EXPECT_TRUE(drawsPicture(drawn, "etc/stage_clear.png"));
    EXPECT_TRUE(drawsPicture(drawn, "etc/blocks_used.png"));
    ASSERT_GE(drawn.size(), 2U);
    EXPECT_EQ(drawn[drawn.size() - 2], regionCall("data/graph/gamaMain/etc/number1.png", 428, 294, 0, 16, 32));
    EXPECT_EQ(drawn.back(), regionCall("data/graph/gamaMain/etc/number2.png", 448, 294, 0, 16, 32));
    for (const char* cause : {"etc/cause_wall.png", "etc/cause_fall.png", "player/down.png"})
        EXPECT_FALSE(drawsPicture(drawn, cause)) << cause;
}

// Enter ends the screen once it has shown for half a second; a key held
// from before it does not, and neither does an early press.
TEST_F(deadTest, enterSkipsTheRestAfterAShortWhile) {
    struct skipCase {
        const char* what;
        int pressFrame;  // of the screen's frames, from 1
        bool heldBefore;
        int framesShown;
    };
    const skipCase cases[] = {
        {"pressed on frame 40", 40, false, 40},
        {"pressed on frame 31", 31, false, 31},
        {"pressed too early and kept down", 10, false, 180},
        {"held from before the screen", 0, true, 180},
    };
    for (const skipCase& c : cases) {
        SCOPED_TRACE(c.what);
        sharedPlayState state;
        dead screen(&state.context);
        if (c.heldBefore) {
            setKey(keys::enter, true);
            platform_->processMessages();
        }
        screen.enter();
        int frames = 0;
        int code = codeDead;
        while (code == codeDead && frames < 500) {
            if (frames + 1 == c.pressFrame) setKey(keys::enter, true);
            code = step(screen);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesShown);
        EXPECT_EQ(code, codeGameMain);
        // The key is let go for the next case.
        setKey(keys::enter, false);
        platform_->processMessages();
    }
}

}  // namespace
}  // namespace komorebi::test
