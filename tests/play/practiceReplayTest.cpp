// SPDX-License-Identifier: MIT
// The player's own replays: which clear is kept, and the inputs of an attempt
// as the script a mouse would have made.
#include "play/practiceReplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "play/practiceRun.h"
#include "resource/ownReplays.h"
#include "resource/stageRecords.h"
#include "testSupport.h"

namespace komorebi {
namespace {

namespace fs = std::filesystem;

frameInput at(int x, int y, bool left = false, bool right = false) { return {x, y, left, right}; }

// An input as a value gtest compares and prints.
std::tuple<int, int, bool, bool> seen(const frameInput& input) {
    return {input.mouseX, input.mouseY, input.releasedLeft, input.releasedRight};
}

TEST(practiceReplay, aReleaseNoMouseCouldMakeWaitsForTheNextStepThatCan) {
    practiceReplay replay;
    // The first step: nothing was held before it.
    EXPECT_EQ(seen(replay.step(at(10, 20, true))), seen(at(10, 20)));
    EXPECT_EQ(seen(replay.step(at(11, 20))), seen(at(11, 20, true)));
    // Left again straight after left: a frame later; right may go at once.
    EXPECT_EQ(seen(replay.step(at(12, 20, true, true))), seen(at(12, 20, false, true)));
    EXPECT_EQ(seen(replay.step(at(13, 20))), seen(at(13, 20, true)));
    EXPECT_EQ(seen(replay.step(at(14, 20))), seen(at(14, 20)));
    EXPECT_EQ(replay.steps(), 5U);
    replay.truncate(2);
    EXPECT_EQ(replay.steps(), 2U);
    EXPECT_EQ(seen(replay.inputs().back()), seen(at(11, 20, true)));
}

TEST(practiceReplay, itsScriptGivesTheStageTheSameInputFrameByFrame) {
    practiceReplay replay;
    const frameInput wanted[] = {at(5, 5),          at(5, 5),          at(100, 200, true), at(100, 200, false, true),
                                 at(120, 200, true), at(300, 400, true, true), at(301, 400), at(301, 400),
                                 at(0, 0, false, true)};
    std::vector<frameInput> given;
    for (const frameInput& input : wanted) given.push_back(replay.step(input));
    const std::vector<frameInput> played = scriptSteps(replay.script(), static_cast<int>(given.size()));
    ASSERT_EQ(played.size(), given.size());
    for (std::size_t i = 0; i < given.size(); ++i) EXPECT_EQ(seen(played[i]), seen(given[i])) << "step " << i + 1;
    int releases = 0;
    for (const frameInput& input : given) releases += (input.releasedLeft ? 1 : 0) + (input.releasedRight ? 1 : 0);
    EXPECT_EQ(releases, 6);  // none lost: the left that followed a left came a step later
    EXPECT_TRUE(given[6].releasedLeft);
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ownReplayKeptTest : public test::worldTest {
protected:
    void SetUp() override {
        worldTest::SetUp();
        test::writeGameData();
        test::writeStage(0, test::flatStage(30));
        test::writeGimmicks(0, "");
        fs::create_directories(dir_ / "user");
        store_ = std::make_unique<recordStore>((dir_ / "user").string());
        setRecordStore(store_.get());
    }
    void TearDown() override {
        setRecordStore(nullptr);
        worldTest::TearDown();
    }
    std::unique_ptr<recordStore> store_;
};

TEST_F(ownReplayKeptTest, theBestWholeRunOfAStageIsKept) {
    using kept = practiceOutcome::replay;
    struct row {
        const char* name;
        int blocks;
        int frames;
        bool fromStart;
        bool wholeRun;
        kept result;
        int keptBlocks;  // the replay on disk afterwards
        int keptFrames;
        const char* keptScript;  // the n-th row's clear has the script "FRAMES mouse n n"
    };
    const row rows[] = {
        {"the first clear", 5, 900, true, true, kept::kept, 5, 900, "900 mouse 1 1\n"},
        {"as good", 5, 900, true, true, kept::notBetter, 5, 900, "900 mouse 1 1\n"},
        {"more blocks, faster", 6, 800, true, true, kept::notBetter, 5, 900, "900 mouse 1 1\n"},
        {"as many blocks, faster", 5, 850, true, true, kept::kept, 5, 850, "850 mouse 4 4\n"},
        {"fewer blocks, slower", 4, 1000, true, true, kept::kept, 4, 1000, "1000 mouse 5 5\n"},
        {"from the centre sign", 1, 100, false, false, kept::none, 4, 1000, "1000 mouse 5 5\n"},
        {"taken over: a whole replay, no record", 3, 1200, false, true, kept::kept, 3, 1200, "1200 mouse 7 7\n"},
    };
    const std::string path = ownReplayPath((dir_ / "user").string(), "main", 0);
    int n = 0;
    for (const row& r : rows) {
        practiceTally tally;
        tally.blocks = r.blocks;
        tally.frames = r.frames;
        tally.fromStart = r.fromStart;
        tally.wholeRun = r.wholeRun;
        ++n;
        const std::string script = std::to_string(r.frames) + " mouse " + std::to_string(n) + " " + std::to_string(n) + "\n";
        keepPracticeClear("main", 0, 3, tally, script);
        EXPECT_EQ(lastPracticeOutcome().ownReplay, r.result) << r.name;
        const keptReplay onDisk = readKeptReplay(path, 0);
        ASSERT_EQ(onDisk.what, keptReplay::state::good) << r.name;
        EXPECT_EQ(onDisk.clear.blocks, r.keptBlocks) << r.name;
        EXPECT_EQ(onDisk.clear.frames, r.keptFrames) << r.name;
        EXPECT_NE(onDisk.script.find(r.keptScript), std::string::npos) << r.name << ":\n" << onDisk.script;
    }
    // The record is the start sign's alone: the take-over's 3 blocks are not in it.
    EXPECT_EQ(store_->of("main", 0).blocks, 4);
    // The main game's header, as the shipped replays have it.
    EXPECT_EQ(fileText(path).rfind("# komorebi replay\n# stage: 0\n# digest: ", 0), 0U) << fileText(path);

    // The stage edited since: any clear replaces a replay of the old files.
    test::writeGimmicks(0, "0,0\r\n");
    practiceTally worse;
    worse.blocks = 9;
    worse.frames = 2000;
    keepPracticeClear("main", 0, 3, worse, "2000 mouse 9 9\n");
    EXPECT_EQ(lastPracticeOutcome().ownReplay, kept::kept);
    EXPECT_EQ(readKeptReplay(path, 0).clear.blocks, 9);
}

TEST_F(ownReplayKeptTest, withoutAPlayersFolderNothingIsWritten) {
    recordStore memoryOnly;
    setRecordStore(&memoryOnly);
    practiceTally tally;
    tally.blocks = 1;
    tally.frames = 10;
    keepPracticeClear("main", 0, 3, tally, "10 mouse 1 1\n");
    EXPECT_EQ(lastPracticeOutcome().ownReplay, practiceOutcome::replay::none);
    EXPECT_FALSE(fs::exists(dir_ / "replays"));
    EXPECT_FALSE(fs::exists(dir_ / "user" / "replays"));
}

}  // namespace
}  // namespace komorebi
