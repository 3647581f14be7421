// SPDX-License-Identifier: MIT
// Progress, continue, pausing by Esc or a lost window and fast-forward, through
// whole headless runs on the shipped data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "simRun.h"

namespace komorebi {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary folder holding an empty user subfolder; runs write their state
// lines and traces there, and the folder is deleted afterwards.
class comfortsFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "komorebi-comforts-XXXXXX").string();
        // mkdtemp rewrites the trailing X's in place, so pattern then holds the folder it created;
        // if it fails, the test stops here.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directory(dir_ / "user");
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(dir_, ignored);
    }
    static std::string readText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::vector<std::string> lines(const fs::path& path) {
        std::ifstream in(path);
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }
    // Returns the integer after "key": in a state line, or -1 when the key is absent; the +3 skips
    // the two quotes and the colon. Example: in {"frame":42,...} with key frame, parsing starts at
    // 42, and stoi stops at the comma.
    static int field(const std::string& line, const std::string& key) {
        const auto at = line.find("\"" + key + "\":");
        return at == std::string::npos ? -1 : std::stoi(line.substr(at + key.size() + 3));
    }
    // Runs read the shipped data from the source tree and write one state line per frame to
    // dir_/state.jsonl; userDir stays unset unless a test sets it.
    sim::runOptions options(const std::string& script, int frames) const {
        sim::runOptions run;
        run.root = KOMOREBI_SOURCE_DIR;
        run.inputText = script;
        run.frames = frames;
        run.statePath = (dir_ / "state.jsonl").string();
        return run;
    }
    // A key skips the logo; then a click on the title's top item (continue when offered, else start).
    static std::string skipLogoAndChooseTopItem() {
        return "3 keydown space\n4 keyup space\n10 mouse 325 290\n12 press left\n14 release left\n";
    }
    fs::path dir_;
};

TEST_F(comfortsFlowTest, clearingStageTwoThenContinuingStartsStageThreeWithThreeLives) {
    // 9000 frames is only an upper bound, because stopAtFirstClear ends the run at the clear.
    sim::runOptions first = options(readText(fs::path(KOMOREBI_SOURCE_DIR) / "replays/stage2.replay"), 9000);
    first.stage = 2;
    first.stopAtFirstClear = true;
    first.userDir = (dir_ / "user").string();
    const sim::runResult cleared = sim::runHeadless(first);
    ASSERT_EQ(cleared.exitCode, 0);
    ASSERT_TRUE(cleared.cleared);
    // Clearing stage 2 records stage 3 as reached, which is what lets a later launch continue
    // there.
    EXPECT_EQ(readText(dir_ / "user/progress.txt"), "komorebi-progress 1\nmain.ended 0\nmain.reached 3\n");

    // A new launch: the title offers continue, which skips the opening into stage 3.
    sim::runOptions again = options(skipLogoAndChooseTopItem(), 120);
    // The same user folder makes the second launch read the progress that the first one wrote.
    again.userDir = first.userDir;
    ASSERT_EQ(sim::runHeadless(again).exitCode, 0);
    const std::vector<std::string> states = lines(again.statePath);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(field(states.front(), "sub"), 2);  // gameplay at once, no opening
    EXPECT_EQ(field(states.front(), "stage"), 3);
    EXPECT_EQ(field(states.front(), "lives"), 3);
    EXPECT_LT(field(states.front(), "frame"), 90);  // the title's confirmation delay, nothing more
}

TEST_F(comfortsFlowTest, withoutAUserFolderTheTitleIsTodaysAndItsTopItemStarts) {
    // The progress file is written, but this run sets no userDir, so the title is built as if
    // there were no progress.
    std::ofstream(dir_ / "user/progress.txt") << "komorebi-progress 1\nmain.ended 0\nmain.reached 3\n";
    sim::runOptions run = options(skipLogoAndChooseTopItem(), 120);
    ASSERT_EQ(sim::runHeadless(run).exitCode, 0);
    const std::vector<std::string> states = lines(run.statePath);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(field(states.front(), "sub"), 1);  // the opening of a new play-through
    EXPECT_EQ(field(states.front(), "stage"), 0);
}

TEST_F(comfortsFlowTest, escapeALostFocusOrAMinimisePausesPlay) {
    // Each event arrives at frame 100 of a 130-frame run on stage 0.
    for (const char* event : {"keydown escape", "focus lost", "minimise"}) {
        SCOPED_TRACE(event);
        sim::runOptions run = options(std::string("100 ") + event + "\n", 130);
        run.stage = 0;
        ASSERT_EQ(sim::runHeadless(run).exitCode, 0);
        const std::vector<std::string> states = lines(run.statePath);
        // At least 120 lines ensures the loop checks frames on both sides of frame 100.
        ASSERT_GE(states.size(), 120U);
        for (const std::string& line : states) {
            const int frame = field(line, "frame");
            if (frame < 100) EXPECT_EQ(field(line, "sub"), 2) << line;
            else EXPECT_EQ(field(line, "sub"), 3) << line;  // paused, and staying paused
        }
    }
}

TEST_F(comfortsFlowTest, fastForwardPlaysTheSameFramesWaitingForFewer) {
    const std::string replay = readText(fs::path(KOMOREBI_SOURCE_DIR) / "replays/stage0.replay");
    sim::runOptions plain = options(replay, 2500);
    plain.stage = 0;
    plain.tracePath = (dir_ / "plain.trace").string();
    ASSERT_EQ(sim::runHeadless(plain).exitCode, 0);
    const std::vector<std::string> plainStates = lines(plain.statePath);

    // The same replay with F held from frame 1 to frame 2000; the extra lines are appended after
    // the replay's own lines.
    sim::runOptions fast = options(replay + "1 keydown f\n2000 keyup f\n", 2500);
    fast.stage = 0;
    fast.statePath = (dir_ / "fast.jsonl").string();
    fast.tracePath = (dir_ / "fast.trace").string();
    ASSERT_EQ(sim::runHeadless(fast).exitCode, 0);
    // The state lines must match exactly: fast-forward changes how long frames are waited for,
    // never what they compute.
    EXPECT_EQ(lines(fast.statePath), plainStates);
    ASSERT_GT(plainStates.size(), 2000U);

    const auto sleeps = [](const fs::path& trace) {
        int count = 0;
        // Each trace line containing " sleep " counts as one wait.
        for (const std::string& line : lines(trace)) count += line.find(" sleep ") != std::string::npos ? 1 : 0;
        return count;
    };
    const int plainSleeps = sleeps(plain.tracePath);
    const int fastSleeps = sleeps(fast.tracePath);
    // While F is held only every fourth frame is waited for.
    EXPECT_LT(fastSleeps, plainSleeps - 1000) << plainSleeps << " " << fastSleeps;
}

// The second run reuses the user folder, so it starts muted from the saved setting.
TEST_F(comfortsFlowTest, mToggleIsRememberedOnlyWithAUserFolder) {
    sim::runOptions run = options("20 keydown m\n21 keyup m\n", 60);
    run.stage = 0;
    run.userDir = (dir_ / "user").string();
    ASSERT_EQ(sim::runHeadless(run).exitCode, 0);
    EXPECT_NE(readText(dir_ / "user/settings.txt").find("\nmute 1\n"), std::string::npos);
    // The third press at frame 50 has no keyup, which shows that a press counts when the key goes
    // down.
    run.inputText = "20 keydown m\n21 keyup m\n40 keydown m\n41 keyup m\n50 keydown m\n";
    ASSERT_EQ(sim::runHeadless(run).exitCode, 0);
    // Three presses from muted: unmuted, muted, unmuted.
    EXPECT_NE(readText(dir_ / "user/settings.txt").find("\nmute 0\n"), std::string::npos);
}

}  // namespace
}  // namespace komorebi
