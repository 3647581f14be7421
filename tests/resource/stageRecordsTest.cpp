// SPDX-License-Identifier: MIT
#include "resource/stageRecords.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace komorebi {
namespace {

namespace fs = std::filesystem;

// A record keeps the fewest blocks and the fewest frames separately, so each can come from a
// different clear. A medal needs a par above 0, blocks at or under par, and no hint. Once earned,
// a medal is kept after worse clears. A hinted clear at par still improves the figures but does
// not earn a medal.
TEST(stageRecordsTable, aClearBettersEachFigureAndEarnsAMedalOnlyAtParWithoutAHint) {
    struct row {
        const char* name;
        stageRecord before;
        stageClear clear;
        int par;
        stageRecord after;
    };
    const row rows[] = {
        {"first clear above par", {}, {7, 900, false}, 5, {7, 900, false}},
        {"first clear at par", {}, {5, 900, false}, 5, {5, 900, true}},
        {"under par (the par beaten)", {}, {4, 900, false}, 5, {4, 900, true}},
        {"at par with a hint", {}, {5, 900, true}, 5, {5, 900, false}},
        {"no par in the pack", {}, {1, 900, false}, 0, {1, 900, false}},
        {"fewer blocks, slower", {7, 800, false}, {6, 950, false}, 5, {6, 800, false}},
        {"faster, more blocks", {6, 800, false}, {8, 700, false}, 5, {6, 700, false}},
        {"a medal stays after a worse clear", {5, 800, true}, {9, 990, false}, 5, {5, 800, true}},
        {"hinted at par keeps the old medal-less record", {6, 800, false}, {5, 700, true}, 5, {5, 700, false}},
    };
    for (const row& r : rows) EXPECT_EQ(improvedBy(r.before, r.clear, r.par), r.after) << r.name;
}

class stageRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "komorebi-records-XXXXXX").string();
        // mkdtemp fills in the XXXXXX of the string's own buffer, so dir_ gets the unique name it
        // created.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // Cleanup errors are ignored so that TearDown never fails a test.
        fs::remove_all(dir_, ignored);
    }
    fs::path dir_;
};

// Both stores load before either writes, so each must merge with the file on disk rather than
// overwrite it. The third store sees blocks 8 and a medal from the first store and frames 1000
// from the second. The bonus clear used a hint, so it has no medal. addClear returns false, and
// writes nothing, when no figure improves.
TEST_F(stageRecordsTest, twoGamesMergeTheirBestAndOnlyABetterClearWrites) {
    recordStore first(dir_.string());
    recordStore second(dir_.string());
    first.load();
    second.load();
    EXPECT_TRUE(first.addClear("main", 2, {8, 1200, false}, 8));
    EXPECT_TRUE(second.addClear("main", 2, {9, 1000, false}, 8));  // faster, more blocks
    EXPECT_TRUE(second.addClear("bonus", 15, {12, 5000, true}, 9));
    EXPECT_FALSE(first.addClear("main", 2, {8, 1300, false}, 8));  // nothing better: not written
    recordStore third(dir_.string());
    third.load();
    EXPECT_EQ(third.of("main", 2), (stageRecord{8, 1000, true}));
    EXPECT_EQ(third.of("bonus", 15), (stageRecord{12, 5000, false}));
    EXPECT_FALSE(third.of("main", 3).cleared());
}

TEST_F(stageRecordsTest, aBrokenFileIsSetAsideAndNothingRemembered) {
    // The records are: a non-numeric value, a record without frames, a pack id containing a dot, a
    // frames value of 0, and the wrong header.
    const char* broken[] = {
        "komorebi-records 1\nmain.2.blocks x\n",
        "komorebi-records 1\nmain.2.blocks 3\n",  // half a record: no time
        "komorebi-records 1\nma.in.2.blocks 3\nma.in.2.frames 9\nma.in.2.medal 0\n",
        "komorebi-records 1\nmain.2.frames 0\nmain.2.blocks 3\nmain.2.medal 0\n",
        "komorebi-progress 1\n",
    };
    for (const char* bytes : broken) {
        // The folder is recreated for each case so an earlier .broken file cannot satisfy the
        // check.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "records.txt", std::ios::binary) << bytes;
        recordStore store(dir_.string());
        store.load();
        EXPECT_FALSE(store.of("main", 2).cleared()) << bytes;
        // The broken file is moved aside as records.txt.broken, and the store starts empty.
        EXPECT_TRUE(fs::exists(dir_ / "records.txt.broken")) << bytes;
    }
}

TEST_F(stageRecordsTest, withoutAFolderRecordsStayInMemory) {
    // A store made with no folder still loads and records clears. The temp folder stays empty, so
    // nothing is written there.
    recordStore store;
    store.load();
    EXPECT_TRUE(store.addClear("main", 0, {2, 100, false}, 2));
    EXPECT_EQ(store.of("main", 0), (stageRecord{2, 100, true}));
    EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
}  // namespace komorebi
