// SPDX-License-Identifier: MIT
// The own replays' files: kept only when better, never lost to a failed
// write, a broken one set aside, a link kept.
#include "resource/ownReplays.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace komorebi {
namespace {

namespace fs = std::filesystem;

// Each row calls replacesKept on its own and names itself in the failure message. An ownClear is
// {blocks, frames}, as the reads further down show.
TEST(ownReplaysTable, aClearReplacesWhatIsKeptOnlyWhenItIsBetter) {
    keptReplay good;
    good.what = keptReplay::state::good;
    good.digest = "aaaa";
    good.clear = {5, 900};
    keptReplay broken;
    broken.what = keptReplay::state::broken;
    struct row {
        const char* name;
        keptReplay kept;
        std::string digest;
        ownClear clear;
        bool replaces;
    };
    // The rows give the rule. Fewer blocks wins even with more frames: 4 blocks in 1200 frames
    // beats 5 in 900. At 5 blocks, the lower frame count wins, so 899 replaces 900. A tie leaves
    // the kept one. More blocks never wins, even with 100 frames against 900. A different digest
    // replaces whatever the clear is, and so does an empty or broken kept replay.
    const row rows[] = {
        {"nothing kept", keptReplay{}, "aaaa", {9, 9000}, true},
        {"a broken file", broken, "aaaa", {9, 9000}, true},
        {"fewer blocks, slower", good, "aaaa", {4, 1200}, true},
        {"as many blocks, faster", good, "aaaa", {5, 899}, true},
        {"the same", good, "aaaa", {5, 900}, false},
        {"as many blocks, slower", good, "aaaa", {5, 901}, false},
        {"more blocks, faster", good, "aaaa", {6, 100}, false},
        {"other stage files", good, "bbbb", {9, 9000}, true},
    };
    for (const row& r : rows) EXPECT_EQ(replacesKept(r.kept, r.digest, r.clear), r.replaces) << r.name;
}

class ownReplaysTest : public ::testing::Test {
protected:
    // mkdtemp fills in the XXXXXX of pattern in place, so dir_ is taken from pattern only after
    // the call succeeds. Stage 2 in the header matches the ownReplayPath(…, 2) calls below.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "komorebi-own-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        header_.stage = 2;
        header_.digest = "0123456789abcdef";
        header_.pack = "bonus";
    }
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // The replay is kept under pack "bonus" in dir_. On a wrong result the problem text goes into
    // the message, and it is also returned so tests can inspect it.
    std::string keep(ownClear clear, const std::string& script, keepResult expected) {
        std::string problem;
        EXPECT_EQ(keepOwnReplay(dir_.string(), "bonus", header_, clear, script, problem), expected) << problem;
        return problem;
    }
    // Reads the whole file as raw bytes. A missing file reads as an empty string.
    static std::string text(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir_;
    sim::replayHeader header_;
};

TEST_F(ownReplaysTest, aKeptReplayHasTheShippedHeaderAndReadsBack) {
    keep({3, 700}, "12 mouse 1 2\n", keepResult::kept);
    const fs::path path = ownReplayPath(dir_.string(), "bonus", 2);
    EXPECT_EQ(path, dir_ / "replays" / "bonus" / "stage2.replay");
    EXPECT_EQ(text(path), "# komorebi replay\n# pack: bonus\n# stage: 2\n# digest: 0123456789abcdef\n"
                          "# blocks: 3\n# frames: 700\n12 mouse 1 2\n");
    // The second argument is the stage the file must belong to.
    const keptReplay read = readKeptReplay(path.string(), 2);
    EXPECT_EQ(read.what, keptReplay::state::good);
    EXPECT_EQ(read.digest, "0123456789abcdef");
    EXPECT_EQ(read.clear.blocks, 3);
    EXPECT_EQ(read.clear.frames, 700);
    // Another stage's file in its place is not this stage's clear.
    EXPECT_EQ(readKeptReplay(path.string(), 1).what, keptReplay::state::broken);
}

TEST_F(ownReplaysTest, aFailedWriteKeepsTheOldReplay) {
    keep({3, 700}, "12 mouse 1 2\n", keepResult::kept);
    const fs::path path = ownReplayPath(dir_.string(), "bonus", 2);
    const std::string old = text(path);
    // A file may grow no larger than the old one: the better replay cannot be written whole.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. While it is
    // ignored, the write fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = old.size();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string problem;
    const keepResult result =
        keepOwnReplay(dir_.string(), "bonus", header_, {2, 600}, std::string(4096, '#') + "\n", problem);
    // The limit and the signal handler are put back before any expectation reads files.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, keepResult::notWritten);
    EXPECT_NE(problem.find("stage2.replay"), std::string::npos) << problem;
    EXPECT_EQ(text(path), old);
    int files = 0;
    // Counts every entry in the pack's folder. Only stage2.replay may remain.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(path.parent_path())) ++files;
    EXPECT_EQ(files, 1);  // no temporary file left behind
}

TEST_F(ownReplaysTest, aBrokenReplayIsSetAsideAndALinkKept) {
    const fs::path path = ownReplayPath(dir_.string(), "bonus", 2);
    // The replay path becomes a symlink to a file in another folder, and that file holds text that
    // is no replay.
    fs::create_directories(path.parent_path());
    fs::create_directories(dir_ / "dotfiles");
    std::ofstream(dir_ / "dotfiles" / "stage2.replay") << "not a replay at all\n";
    fs::create_symlink(dir_ / "dotfiles" / "stage2.replay", path);
    testing::internal::CaptureStderr();
    keep({4, 800}, "20 mouse 3 4\n", keepResult::kept);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("is kept as"), std::string::npos) << said;
    // The broken copy lands beside the link's target in dotfiles, not beside the link.
    EXPECT_EQ(text(dir_ / "dotfiles" / "stage2.replay.broken"), "not a replay at all\n");
    // The link itself survives, and the new replay is reachable through it.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(readKeptReplay(path.string(), 2).clear.blocks, 4);
    // A worse clear then leaves it as it is.
    keep({5, 100}, "1 mouse 0 0\n", keepResult::notBetter);
    EXPECT_EQ(readKeptReplay(path.string(), 2).clear.blocks, 4);
}

TEST_F(ownReplaysTest, aFolderWhereTheReplayGoesIsLeftAlone) {
    const fs::path path = ownReplayPath(dir_.string(), "bonus", 2);
    // A directory with content sits exactly where the replay file would go.
    fs::create_directories(path / "inside");
    testing::internal::CaptureStderr();
    const std::string problem = keep({4, 800}, "20 mouse 3 4\n", keepResult::notWritten);
    // The captured output is only drained here, not checked.
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(problem.empty());
    EXPECT_TRUE(fs::is_directory(path / "inside"));
}

}  // namespace
}  // namespace komorebi
