// SPDX-License-Identifier: MIT
#include "resource/imageTable.h"

#include "platform/fatalError.h"
#include "resource/ownedHandle.h"
#include "testSupport.h"

namespace komorebi {
namespace {

// Fixture writing a 360×120 strip and a 45×20 picture, with one table shared by each test's
// registrations.
class imageTableTest : public test::worldTest {
protected:
    void SetUp() override {
        worldTest::SetUp();
        test::writePng("pics/strip.png", 360, 120);
        test::writePng("pics/odd.png", 45, 20);
    }
    // Registers entry under the key "key" from pics and returns the fatalError message, or empty
    // when registration succeeds.
    std::string registerError(imageEntry entry, const std::string& file = "strip.png") {
        try {
            registerImage("key", "pics", table, file, entry);
        } catch (const fatalError& error) {
            return error.what();
        }
        return "";
    }
    imageTable table;
};

// 42 frames over 6 cells give 42 / 6 = 7 frames per cell and a cell width of 360 / 6 = 60;
// registerImage writes both back into entry.
TEST_F(imageTableTest, animatedRegistrationComputesCellsAndCounterRules) {
    imageEntry entry;
    entry.maxFrame = 42;
    entry.cellCount = 6;
    entry.cellWidth = 360;
    entry.height = 120;
    registerImage("word", "pics", table, "strip.png", entry);
    EXPECT_EQ(entry.framesPerCell, 7);
    EXPECT_EQ(entry.cellWidth, 60);
    EXPECT_NE(entry.handle, -1);
    int counter = 0;
    std::vector<bool> results;
    // 43 draws with one shared counter, each result kept to see when the animation reports its
    // end.
    for (int call = 1; call <= 43; ++call) results.push_back(drawImage(table, "word", counter, 100.0F, 100.0F, false));
    const auto draws = traceOps("drawRegion");
    ASSERT_EQ(draws.size(), 43U);
    // Centre 100,100 minus half the 60×120 cell gives the top left 70,40.
    EXPECT_EQ(draws[0], "0 drawRegion pics/strip.png 70 40 0 0 60 120 1 0");  // counter 1: cell 0
    EXPECT_NE(draws[6].find(" 60 0 60 120 "), std::string::npos);           // counter 7: cell 1
    EXPECT_NE(draws[41].find(" 300 0 60 120 "), std::string::npos);         // 42nd draw: cell 5
    // The 41st draw is not yet the end; the 42nd and 43rd return true, and the counter ends at 41,
    // one below maxFrame.
    EXPECT_FALSE(results[40]);
    EXPECT_TRUE(results[41]);
    EXPECT_TRUE(results[42]);  // stays true until the caller resets
    EXPECT_EQ(counter, 41);
}

// A still picture is drawn whole around the point, returns false and leaves the counter unchanged.
TEST_F(imageTableTest, stillPictureIsCentredAndLeavesCounterAlone) {
    registerImage(table, "bg", "pics", "strip.png", 640, 480);
    registerImage(table, "odd", "pics", "odd.png", 45, 20);
    int counter = 5;
    EXPECT_FALSE(drawImage(table, "bg", counter, 320.0F, 240.0F, false));
    EXPECT_FALSE(drawImage(table, "odd", counter, 100.0F, 50.5F, true));
    EXPECT_EQ(counter, 5);
    const auto draws = traceOps("drawRegion");
    // 640×480 around 320,240 starts at 0,0.
    EXPECT_EQ(draws[0], "0 drawRegion pics/strip.png 0 0 0 0 640 480 1 0");
    // 45 / 2 = 22 in integers, so the left edge is 78; the mirror flag passes through.
    EXPECT_EQ(draws[1], "0 drawRegion pics/odd.png 78 40.5 0 0 45 20 1 1");
}

// Each row passes the checks before the one it trips, which fixes the order: height, width, frame
// count, cell count, frames per cell, then width against frames per cell.
TEST_F(imageTableTest, validationMessagesInTheirOrder) {
    struct caseRow {
        int maxFrame, cellCount, width, height;
        std::string message;
    };
    const std::vector<caseRow> cases{
        {0, 0, 0, 0, "画像情報設定値エラー：縦幅：0"},  // height is checked first
        {0, 0, 0, 10, "画像情報設定値エラー：横幅：0"},
        {-5, 1, 10, 10, "画像情報設定値エラー：MAXフレーム：-5"},
        {10, 0, 10, 10, "画像情報設定値エラー：コマ数：0"},
        {3, 4, 100, 10, "画像情報設定値エラー：1フレーム毎コマ計算結果：0"},
        {40, 4, 8, 10, "画像情報設定値エラー：横幅：8"},  // 8 < 40 / 4
    };
    for (const auto& row : cases) {
        imageEntry entry;
        entry.maxFrame = row.maxFrame;
        entry.cellCount = row.cellCount;
        entry.cellWidth = row.width;
        entry.height = row.height;
        // E.g. 3 frames over 4 cells give 3 / 4 = 0 frames per cell, and 8 is narrower than 40 / 4
        // = 10.
        EXPECT_EQ(registerError(entry), row.message) << row.maxFrame << ' ' << row.cellCount;
    }
    imageEntry usable;
    usable.maxFrame = 40;
    usable.cellCount = 4;
    usable.cellWidth = 12;
    usable.height = 10;
    // Width 12 is at least the 10 frames per cell, so this entry registers.
    EXPECT_EQ(registerError(usable), "");
}

// A file that won't load, a key registered twice and drawing an unknown key all raise fatalError.
TEST_F(imageTableTest, missingFileDuplicateKeyAndUnknownKey) {
    imageEntry entry;
    entry.cellWidth = 10;
    entry.height = 10;
    EXPECT_EQ(registerError(entry, "absent.png"), "画像読み込みエラー:pics/absent.pngを読み込めませんでした");
    // clear empties the table so the next registration of "key" is the first one.
    table.clear();
    registerImage(table, "key", "pics", "odd.png", 45, 20);
    // The duplicate is reported after the second file was loaded and validated.
    EXPECT_EQ(registerError(entry), "画像識別名が重複しています：key");
    // Three loads: the failed absent.png, odd.png, and the duplicate's strip.png.
    EXPECT_EQ(traceOps("loadImage").size(), 3U);
    int counter = 0;
    try {
        drawImage(table, "nothing", counter, 0.0F, 0.0F, false);
        FAIL() << "drawing an unknown key must fail";
    } catch (const fatalError& error) {
        EXPECT_STREQ(error.what(), "描画エラー：nothingに対する画像が存在しません");
    }
}

// releaseImages deletes in key order, "a" before "b" whatever the registration order, and leaves
// the table empty.
TEST_F(imageTableTest, releaseDeletesEveryPictureInKeyOrder) {
    registerImage(table, "b", "pics", "odd.png", 45, 20);
    registerImage(table, "a", "pics", "strip.png", 360, 120);
    releaseImages(table);
    EXPECT_TRUE(table.empty());
    const auto deleted = traceOps("deleteImage");
    ASSERT_EQ(deleted.size(), 2U);
    EXPECT_EQ(deleted[0], "0 deleteImage pics/strip.png");
    EXPECT_EQ(deleted[1], "0 deleteImage pics/odd.png");
}

// A move hands the pictures to the new table without deleting any; both are deleted once when the
// receiving table goes out of scope.
TEST_F(imageTableTest, aTableDeletesWhatIsLeftWhenItGoesAndAMovedOneHandsItOver) {
    {
        imageTable first;
        registerImage(first, "b", "pics", "odd.png", 45, 20);
        registerImage(first, "a", "pics", "strip.png", 360, 120);
        imageTable second(std::move(first));
        EXPECT_TRUE(traceOps("deleteImage").empty());
        EXPECT_EQ(second.size(), 2U);
        EXPECT_TRUE(first.empty());  // NOLINT(bugprone-use-after-move): moved-from tables are empty
    }
    const auto deleted = traceOps("deleteImage");
    ASSERT_EQ(deleted.size(), 2U);  // once each, by the table that held them last
    EXPECT_EQ(deleted[0], "0 deleteImage pics/strip.png");
    EXPECT_EQ(deleted[1], "0 deleteImage pics/odd.png");
    // Every image loaded in this test has been deleted.
    EXPECT_EQ(platform_->loadedImageCount(), 0);
}

// After releaseImages the table is empty, so its destructor deletes nothing more: one delete in
// all.
TEST_F(imageTableTest, anEarlyReleaseLeavesTheDestructorNothingToDo) {
    {
        imageTable early;
        registerImage(early, "a", "pics", "strip.png", 360, 120);
        releaseImages(early);
    }
    EXPECT_EQ(traceOps("deleteImage").size(), 1U);
}

// ownedImage deletes its handle when it goes unless it is empty, moved from or released; assigning
// over one deletes what it held.
TEST_F(imageTableTest, anOwnedImageDeletesOnceAndOnlyWhatItHolds) {
    const int strip = platform_->loadImage("pics/strip.png");
    const int odd = platform_->loadImage("pics/odd.png");
    {
        ownedImage empty;  // holds nothing: deletes nothing
        ownedImage first(strip);
        ownedImage moved(std::move(first));
        EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move)
        EXPECT_EQ(moved.get(), strip);
        ownedImage given(odd);
        EXPECT_EQ(given.release(), odd);  // someone else deletes it
        EXPECT_FALSE(given);
    }
    // Only the strip is deleted at scope end; odd was released, so the test deletes it itself
    // next.
    EXPECT_EQ(traceOps("deleteImage"), std::vector<std::string>{"0 deleteImage pics/strip.png"});
    platform_->deleteImage(odd);
    {
        ownedImage replaced(platform_->loadImage("pics/strip.png"));
        replaced = ownedImage(platform_->loadImage("pics/odd.png"));  // the strip goes here
        EXPECT_EQ(traceOps("deleteImage").back(), "0 deleteImage pics/strip.png");
    }
    // odd.png, taken over in the assignment, is deleted when replaced goes.
    EXPECT_EQ(traceOps("deleteImage").back(), "0 deleteImage pics/odd.png");
    EXPECT_EQ(platform_->loadedImageCount(), 0);
}

// ownedSound deletes its sound when it goes out of scope.
TEST_F(imageTableTest, anOwnedSoundIsDeletedWhenItsOwnerGoes) {
    test::writeMp3("tone.mp3");
    { ownedSound tone(platform_->loadSound("tone.mp3")); }
    EXPECT_EQ(traceOps("deleteSound"), std::vector<std::string>{"0 deleteSound tone.mp3"});
    EXPECT_EQ(platform_->loadedSoundCount(), 0);
}

}  // namespace
}  // namespace komorebi
