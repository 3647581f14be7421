// SPDX-License-Identifier: MIT
#include "play/opening.h"

#include <gtest/gtest.h>

#include "platform/fatalError.h"
#include "platform/input/keyNames.h"
#include "platform/text/textCodec.h"
#include "resource/playerFiles.h"
#include "playWorld.h"

namespace komorebi::test {
namespace {

// Ten full-width characters (あいうえおかきくけこ in CP932).
const std::string tenChars = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab\x82\xad\x82\xaf\x82\xb1";
// The second page of the story files below; the Japanese edition test counts it as two characters.
const std::string twoChars = "\x83\x41\x83\x43";

class openingTest : public playWorld {
protected:
    // Returns the last drawText call of the last frame, or "(none)" so that a missing draw shows
    // up as a readable mismatch.
    std::string shownText() const {
        const auto texts = opsInLastFrame("drawText");
        return texts.empty() ? std::string("(none)") : texts.back();
    }
    // The box text is always drawn at 5,440 with colour field 000000, followed by the bytes
    // hex-encoded.
    static std::string textCall(const std::string& bytes) { return "drawText 5 440 000000 " + textHex(bytes); }
};

// Character n appears on frame 20n: frame 19 shows none, frame 20 shows one two-byte character,
// and frame 200 shows all ten and completes the page.
TEST_F(openingTest, typesOneCharacterEveryTwentyFrames) {
    writeFile("data/text/opening", tenChars + "\r\n" + twoChars + "\r\n");
    sharedPlayState state;
    opening screen(&state.context);
    screen.enter();
    for (int frame = 1; frame <= 19; ++frame) step(screen);
    EXPECT_EQ(screen.shownChars, 0);
    EXPECT_EQ(shownText(), textCall(""));
    step(screen);
    EXPECT_EQ(screen.shownChars, 1);
    EXPECT_EQ(shownText(), textCall(tenChars.substr(0, 2)));
    for (int frame = 21; frame <= 199; ++frame) ASSERT_EQ(step(screen), codeOpening);
    EXPECT_EQ(screen.shownChars, 9);
    EXPECT_FALSE(screen.pageComplete);
    step(screen);
    EXPECT_EQ(screen.shownChars, 10);
    EXPECT_TRUE(screen.pageComplete);
    EXPECT_EQ(shownText(), textCall(tenChars));
    // A complete page waits for a click.
    for (int frame = 0; frame < 100; ++frame) ASSERT_EQ(step(screen), codeOpening);
    EXPECT_EQ(screen.line, tenChars);
}

TEST_F(openingTest, aClickShowsThePageWholeAndOnlyTheNextTurnsIt) {
    writeFile("data/text/opening", tenChars + "\r\n" + twoChars + "\r\n");
    sharedPlayState state;
    opening screen(&state.context);
    screen.enter();
    // After 50 frames two characters are shown, so the page is mid-typing when the click lands.
    for (int frame = 0; frame < 50; ++frame) step(screen);
    EXPECT_EQ(click(screen, 100, 100), codeOpening);
    EXPECT_TRUE(screen.pageComplete);
    EXPECT_EQ(screen.shownChars, 10);
    EXPECT_EQ(shownText(), textCall(tenChars));

    // The second click turns to the next line and restarts typing from zero characters.
    EXPECT_EQ(click(screen, 100, 100), codeOpening);
    EXPECT_EQ(screen.line, twoChars);
    EXPECT_EQ(screen.shownChars, 0);
    EXPECT_FALSE(screen.pageComplete);
    EXPECT_EQ(screen.typeCountdown, 20);  // set back by the completing click
}

// A one-page story needs three clicks: one completes the page, one reads past the end into an
// empty complete box, and one leaves for the gameplay.
TEST_F(openingTest, afterTheLastPageAnEmptyBoxThenTheGameplay) {
    writeFile("data/text/opening", twoChars + "\r\n");
    sharedPlayState state;
    opening screen(&state.context);
    screen.enter();
    ASSERT_EQ(click(screen, 0, 0), codeOpening);  // completes the page
    ASSERT_TRUE(screen.pageComplete);
    ASSERT_FALSE(screen.atEnd);
    EXPECT_EQ(click(screen, 0, 0), codeOpening);  // reads past the end
    EXPECT_TRUE(screen.atEnd);
    EXPECT_TRUE(screen.pageComplete);
    EXPECT_EQ(shownText(), textCall(""));
    // Waiting at the end does not leave either; only the click does.
    for (int frame = 0; frame < 100; ++frame) ASSERT_EQ(step(screen), codeOpening);
    EXPECT_EQ(click(screen, 0, 0), codeGameMain);
}

// An empty file is at its end from enter, yet its empty page never counts as complete by typing;
// one click completes it and a second click leaves.
TEST_F(openingTest, anEmptyFileNeverCompletesByItself) {
    writeFile("data/text/opening", "");
    sharedPlayState state;
    opening screen(&state.context);
    screen.enter();
    EXPECT_TRUE(screen.atEnd);
    for (int frame = 0; frame < 400; ++frame) ASSERT_EQ(step(screen), codeOpening);
    EXPECT_FALSE(screen.pageComplete);
    EXPECT_EQ(shownText(), textCall(""));
    EXPECT_EQ(click(screen, 0, 0), codeOpening);
    EXPECT_TRUE(screen.pageComplete);
    EXPECT_EQ(click(screen, 0, 0), codeGameMain);
}

// Three two-byte characters and one lone trailing byte: pageLength counts whole pairs, 7 / 2 = 3,
// so the page completes by frame 60 and only the first six bytes are ever drawn.
TEST_F(openingTest, anOddLastByteIsNeverShown) {
    const std::string sevenBytes = "\x82\xa0\x82\xa2\x82\xa4X";
    writeFile("data/text/opening", sevenBytes + "\r\n");
    sharedPlayState state;
    opening screen(&state.context);
    screen.enter();
    EXPECT_EQ(screen.pageLength(), 3);
    for (int frame = 0; frame < 60; ++frame) step(screen);
    EXPECT_TRUE(screen.pageComplete);
    for (int frame = 0; frame < 100; ++frame) step(screen);
    EXPECT_EQ(screen.shownChars, 3);
    EXPECT_EQ(shownText(), textCall(sevenBytes.substr(0, 6)));
}

// In the English story each letter is one byte: 16 letters times 20 frames complete the page on
// frame 320, not on 319, and frame 60 shows "Hel".
TEST_F(openingTest, theEnglishStoryTypesOneLetterEveryTwentyFrames) {
    // The Japanese file is written too, so reading the wrong edition's file would show up as the
    // wrong line.
    writeFile("data/text/opening", tenChars + "\r\n");
    writeFile("data/en/text/opening", "Hello, Komorebi!\r\nGo!\r\n");
    sharedPlayState state;
    state.context.edition = dataEdition(language::english);
    opening screen(&state.context);
    screen.enter();
    EXPECT_EQ(screen.line, "Hello, Komorebi!");
    EXPECT_EQ(screen.pageLength(), 16);
    for (int frame = 1; frame <= 20; ++frame) step(screen);
    EXPECT_EQ(shownText(), textCall("H"));
    for (int frame = 21; frame <= 60; ++frame) step(screen);
    EXPECT_EQ(screen.shownChars, 3);
    EXPECT_EQ(shownText(), textCall("Hel"));
    for (int frame = 61; frame <= 319; ++frame) step(screen);
    EXPECT_FALSE(screen.pageComplete);
    step(screen);
    EXPECT_TRUE(screen.pageComplete);
    EXPECT_EQ(shownText(), textCall("Hello, Komorebi!"));
    EXPECT_EQ(click(screen, 0, 0), codeOpening);
    EXPECT_EQ(screen.line, "Go!");
    EXPECT_EQ(screen.pageLength(), 3);
}

// With the default edition, the file under data/en is ignored even though it exists.
TEST_F(openingTest, theJapaneseEditionIgnoresTheEnglishStory) {
    writeFile("data/text/opening", twoChars + "\r\n");
    writeFile("data/en/text/opening", "Hello!\r\n");
    sharedPlayState state;
    opening screen(&state.context);
    screen.enter();
    EXPECT_EQ(screen.line, twoChars);
    EXPECT_EQ(screen.pageLength(), 2);
}

// Both buttons are held for ten frames; releasing the right button alone does nothing, and the
// later left release completes the page even though the right button had been down with it.
TEST_F(openingTest, onlyALeftReleaseCounts) {
    writeFile("data/text/opening", tenChars + "\r\n");
    sharedPlayState state;
    opening screen(&state.context);
    screen.enter();
    platform_->setButtons(mouseLeft | mouseRight);
    for (int frame = 0; frame < 10; ++frame) step(screen);
    EXPECT_FALSE(screen.pageComplete);
    platform_->setButtons(mouseLeft);  // the right button comes up
    step(screen);
    EXPECT_FALSE(screen.pageComplete);
    platform_->setButtons(0);
    step(screen);
    EXPECT_TRUE(screen.pageComplete);
}

// Codes 0 to 13 run along row 0; the expected list shows that only codes 1 to 5, 7 and 8 draw
// here, at column times 32. Column 21 (x = 672) and row 16 (y = 512) lie outside the 640 by 480
// screen.
TEST_F(openingTest, drawsTheFirstScreenOfTheStageBehindTheBox) {
    writeFile("data/text/opening", twoChars + "\r\n");
    sharedPlayState state;
    stageGrid grid = test::emptyGrid(22, 17);
    for (int code = 0; code <= 13; ++code) grid[0][static_cast<std::size_t>(code)] = code;
    grid[0][21] = 1;                       // column 21 is off the screen
    grid[15][2] = 5;                       // the start sign
    for (auto& code : grid[16]) code = 1;  // row 16 is below the screen
    state.context.grid = grid;
    opening screen(&state.context);
    screen.enter();
    // She stands on the start sign at column 2, row 15: 2*32+16 = 80 and 15*32+16 = 496, drawn at
    // 64,480.
    EXPECT_EQ(state.heroine.x, 80.0F);
    EXPECT_EQ(state.heroine.y, 496.0F);
    step(screen);

    std::vector<std::string> drawn;
    for (const auto& call : callsInFrame(platform_->frame())) {
        if (call.rfind("draw", 0) == 0) drawn.push_back(call);
    }
    // More than six draws are required because the six background copies come before the tiles.
    ASSERT_GT(drawn.size(), 6U);
    // The six background copies come first, far layer first.
    EXPECT_EQ(drawn[0], regionCall("data/graph/gamaMain/bg/main_background1.png", -320, 0, 0, 1280, 480));
    const std::string object = "data/graph/gamaMain/object/";
    const std::vector<std::string> expected = {
        regionCall(object + "ground1.png", 32, 0, 0, 32, 32),
        regionCall(object + "ground2.png", 64, 0, 0, 32, 32),
        regionCall(object + "fake_ground1.png", 96, 0, 0, 32, 32),
        regionCall(object + "fake_ground2.png", 128, 0, 0, 32, 32),
        regionCall(object + "start.png", 160, 0, 0, 32, 32),
        regionCall(object + "goal.png", 224, 0, 0, 32, 32),
        regionCall(object + "fast.png", 256, 0, 0, 32, 32),
        regionCall(object + "start.png", 64, 480, 0, 32, 32),
        regionCall("data/graph/gamaMain/player/stand.png", 64, 480, 0, 32, 32),
        "drawImage data/graph/etc/message_box.png 0 435 0",
        "drawText 5 440 000000 -",
    };
    // The tiles, her standing pose, the message box and its text follow the six background copies
    // in this order.
    EXPECT_EQ(std::vector<std::string>(drawn.begin() + 6, drawn.end()), expected);
}

// enter clears a counter and a done flag left over from before; after 100 frames the counter rests
// at 29 instead of wrapping, drawn with a source offset of 64.
TEST_F(openingTest, herStandingPoseRunsOnceAndHolds) {
    sharedPlayState state;
    state.heroine.animCounter = 17;
    state.heroine.animDone = true;
    opening screen(&state.context);
    screen.enter();
    EXPECT_EQ(state.heroine.animCounter, 0);
    EXPECT_FALSE(state.heroine.animDone);
    for (int frame = 0; frame < 100; ++frame) step(screen);
    EXPECT_EQ(state.heroine.animCounter, 29);
    const auto drawn = opsInLastFrame("drawRegion");
    EXPECT_EQ(drawn.back(), regionCall("data/graph/gamaMain/player/stand.png", 32, 416, 64, 32, 32));
}

// The file is still open after the story has read to its end, and it closes only when the screen
// is destroyed; the first image deleted is the message box. The substr drops the trace's leading
// frame number.
TEST_F(openingTest, theStoryFileStaysOpenUntilTheScreenGoes) {
    writeFile("data/text/opening", twoChars + "\r\n");
    {
        sharedPlayState state;
        opening screen(&state.context);
        screen.enter();
        click(screen, 0, 0);
        click(screen, 0, 0);
        ASSERT_TRUE(screen.atEnd);
        EXPECT_EQ(platform_->openFileCount(), 1);
    }
    EXPECT_EQ(platform_->openFileCount(), 0);
    EXPECT_EQ(traceOps("deleteImage").front().substr(traceOps("deleteImage").front().find(' ') + 1),
              "deleteImage data/graph/etc/message_box.png");
}

// The missing file is reported by enter rather than by construction.
TEST_F(openingTest, aMissingStoryFileIsFatal) {
    std::filesystem::remove("data/text/opening");
    sharedPlayState state;
    opening screen(&state.context);
    try {
        screen.enter();
        FAIL() << "no error";
    } catch (const fatalError& message) {
        EXPECT_STREQ(message.what(), "data/text/openingをrでオープンできませんでした。");
    }
}

// Esc or Enter leaves the story for the stage at once, on any page; a key
// still held from the screen before (the menu's Enter) does not.
TEST_F(openingTest, escOrEnterSkipsTheStory) {
    struct skipCase {
        const char* what;
        int key;
        bool heldBefore;
        int pressFrame;
        // 301 is where the loop stops when nothing skips: it runs while frames is at most 300.
        int expectedFrames;  // until the gameplay is asked for; 301 for never
    };
    const skipCase cases[] = {
        {"Esc while typing", keys::escape, false, 5, 5},
        {"Enter while typing", keys::enter, false, 40, 40},
        {"Enter held from the title", keys::enter, true, 0, 301},
        {"Tab does nothing", keys::tab, false, 5, 301},
    };
    for (const skipCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("data/text/opening", tenChars + "\r\n" + twoChars + "\r\n");
        sharedPlayState state;
        opening screen(&state.context);
        // The key is pressed and processed before enter, so the screen sees it as already held;
        // only a fresh press may skip.
        if (c.heldBefore) {
            setKey(c.key, true);
            platform_->processMessages();
        }
        screen.enter();
        int frames = 0;
        int code = codeOpening;
        while (code == codeOpening && frames <= 300) {
            // The key goes down just before the step that becomes frame pressFrame, so a press on
            // frame 5 leaves on frame 5; a pressFrame of 0 never matches.
            if (frames + 1 == c.pressFrame) setKey(c.key, true);
            code = step(screen);
            ++frames;
        }
        EXPECT_EQ(frames, c.expectedFrames);
        // The key is released and processed so that the next case does not start with it held.
        setKey(c.key, false);
        platform_->processMessages();
    }
}

// Once she has played past the first stage, the story is offered: the box
// asks, a click starts the typing, Enter goes to the stage.
TEST_F(openingTest, afterAFirstPlayThroughTheStoryIsOffered) {
    writeFile("data/text/opening", tenChars + "\r\n" + twoChars + "\r\n");
    progressStore store;
    // The store lives on this stack frame; it is unset at the end so that later tests do not use
    // it.
    setPlayerStores(&store, nullptr);
    {
        sharedPlayState state;
        opening screen(&state.context);
        screen.enter();
        EXPECT_FALSE(screen.offering) << "never played: the story is told";
    }
    // Having reached stage 1 of the main pack is what turns on the offer.
    store.reachedStage(mainPack, 1);
    {
        sharedPlayState state;
        opening screen(&state.context);
        screen.enter();
        EXPECT_TRUE(screen.offering);
        // While the offer is shown, no characters are typed, however long it waits.
        for (int frame = 0; frame < 100; ++frame) ASSERT_EQ(step(screen), codeOpening);
        EXPECT_EQ(screen.shownChars, 0) << "nothing typed while it asks";
        EXPECT_EQ(shownText(), textCall(utf8ToCp932("クリック：おはなしを読む　　Enter／Esc：とばす")));
        EXPECT_EQ(click(screen, 100, 100), codeOpening);
        EXPECT_FALSE(screen.offering);
        // After the click, typing starts over at the usual pace: one character after 20 frames.
        for (int frame = 0; frame < 20; ++frame) step(screen);
        EXPECT_EQ(screen.shownChars, 1) << "a click reads it";
    }
    {
        sharedPlayState state;
        opening screen(&state.context);
        screen.enter();
        // One frame passes before Enter goes down, so Enter arrives as a fresh press.
        step(screen);
        setKey(keys::enter, true);
        EXPECT_EQ(step(screen), codeGameMain) << "Enter skips it";
        setKey(keys::enter, false);
        platform_->processMessages();
    }
    setPlayerStores(nullptr, nullptr);
}

}  // namespace
}  // namespace komorebi::test
