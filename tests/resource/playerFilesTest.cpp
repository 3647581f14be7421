// SPDX-License-Identifier: MIT
#include "resource/playerFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "resource/keyedFile.h"

namespace komorebi {
namespace {

namespace fs = std::filesystem;

// Each test gets its own fresh temporary folder, which is passed to the stores as their folder.
class playerFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "komorebi-player-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // Owner permissions come back first. aFailedWriteIsReportedAndPlayGoesOn leaves dir_
    // read-only, and remove_all could not delete inside it otherwise.
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir_, fs::perms::owner_all, ignored);
        fs::remove_all(dir_, ignored);
    }
    // Writes raw bytes, so embedded NULs and control bytes in the broken cases reach the file
    // unchanged.
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(dir_ / name, std::ios::binary);
        out << bytes;
    }
    std::string read(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The names are sorted so the comparison does not depend on the order in which the directory
    // is listed.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(dir_)) all.push_back(entry.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }
    fs::path dir_;
};

// The first store lives in its own block and is gone before the second one loads from the same
// folder. Only the file carries the values across.
TEST_F(playerFilesTest, settingsRoundTrip) {
    playerSettings chosen;
    chosen.musicVolume = 35;
    chosen.soundVolume = 80;
    chosen.muted = true;
    chosen.fullscreen = true;
    chosen.windowWidth = 1000;
    chosen.windowHeight = 700;
    chosen.lang = language::english;
    {
        settingsStore store(dir_.string());
        store.load();
        // Loading from an empty folder gives the defaults.
        EXPECT_EQ(store.get(), playerSettings{});
        store.set(chosen);
    }
    settingsStore again(dir_.string());
    again.load();
    EXPECT_EQ(again.get(), chosen);
    EXPECT_EQ(names(), std::vector<std::string>{"settings.txt"});  // no temporary left behind
}

TEST_F(playerFilesTest, nothingIsWrittenUntilSomethingChanges) {
    settingsStore settings(dir_.string());
    settings.load();
    // Setting the defaults and reaching stage 0 both match what is already held, so no file
    // appears.
    settings.set(playerSettings{});
    progressStore progress(dir_.string());
    progress.load();
    progress.reachedStage(mainPack, 0);
    EXPECT_TRUE(names().empty());

    playerSettings louder;
    louder.musicVolume = 60;
    settings.set(louder);
    ASSERT_TRUE(fs::exists(dir_ / "settings.txt"));
    // After the file is deleted, the same settings again do not recreate it. The store compares
    // against its value in memory, not against the disk.
    fs::remove(dir_ / "settings.txt");
    settings.set(louder);  // the same again: not written
    // This write creates progress.txt, and the next line deletes it. A repeat of stage 2 and a
    // lower stage 1 then write nothing.
    progress.reachedStage(mainPack, 2);
    fs::remove(dir_ / "progress.txt");
    progress.reachedStage(mainPack, 2);
    progress.reachedStage(mainPack, 1);
    EXPECT_TRUE(names().empty());
}

TEST_F(playerFilesTest, progressIsKeptPerPackAndOnlyRises) {
    {
        progressStore store(dir_.string());
        store.load();
        EXPECT_FALSE(store.canContinue());
        store.reachedStage(mainPack, 3);
        store.reachedStage(mainPack, 2);  // lower: kept at 3
        store.reachedStage("bonus", 5);
    }
    progressStore again(dir_.string());
    again.load();
    // The second field stays false until reachedEnding is called for the pack.
    EXPECT_EQ(again.of(mainPack), (packProgress{3, false}));
    EXPECT_EQ(again.of("bonus"), (packProgress{5, false}));
    EXPECT_TRUE(again.canContinue());
    EXPECT_FALSE(again.mainGameCleared());
    // reachedEnding writes the file again. The third store reads that write back.
    again.reachedEnding(mainPack);
    progressStore third(dir_.string());
    third.load();
    EXPECT_TRUE(third.mainGameCleared());
    // The rewrite made by reachedEnding for mainPack still holds the "bonus" entry.
    EXPECT_EQ(third.of("bonus").reached, 5);  // a pack this version does not play survives a rewrite
    // forget also reaches the file: a store that loads afterwards sees default progress.
    third.forget();
    EXPECT_FALSE(third.canContinue());
    progressStore forgotten(dir_.string());
    forgotten.load();
    EXPECT_EQ(forgotten.of(mainPack), packProgress{});
}

TEST_F(playerFilesTest, continuePlaysThePackPlayedLastOnceAStageBeyondItsFirstWasReached) {
    {
        progressStore store(dir_.string());
        store.load();
        store.reachedStage(mainPack, 4);
        store.played("bonus");
        EXPECT_EQ(store.lastPlayed(), "bonus");
        // "bonus" has been played but not reached beyond stage 0, so Continue falls back to
        // mainPack.
        EXPECT_EQ(store.continuePack(), mainPack);  // nothing beyond bonus 0 yet
        store.reachedStage("bonus", 15);
    }
    progressStore again(dir_.string());
    again.load();
    EXPECT_EQ(again.continuePack(), "bonus");
    // With 20 as the second argument, the reached stage 15 comes back unchanged. With 9 for
    // mainPack, its 4 comes back.
    EXPECT_EQ(again.continueStage(again.continuePack(), 20), 15);
    EXPECT_TRUE(again.canContinue());
    again.played(mainPack);
    progressStore third(dir_.string());
    third.load();
    EXPECT_EQ(third.continuePack(), mainPack);
    EXPECT_EQ(third.continueStage(third.continuePack(), 9), 4);
}

// Default-constructed stores have no folder. The current directory is moved into dir_ so that a
// write relative to it would show up in names().
TEST_F(playerFilesTest, withoutAFolderNothingIsTouched) {
    const fs::path old = fs::current_path();
    fs::current_path(dir_);
    progressStore progress;
    progress.load();
    progress.reachedStage(mainPack, 4);
    EXPECT_EQ(progress.of(mainPack).reached, 4);
    settingsStore settings;
    settings.load();
    playerSettings muted;
    muted.muted = true;
    settings.set(muted);
    EXPECT_TRUE(settings.get().muted);
    // The current directory is restored before the check. dir_ is absolute, so names() still looks
    // in the right place.
    fs::current_path(old);
    EXPECT_TRUE(names().empty());
}

TEST_F(playerFilesTest, aFailedWriteIsReportedAndPlayGoesOn) {
    // Root ignores the permission bits, so the write would succeed and the test would prove
    // nothing.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    // Read and execute only: the folder can be listed, but no file can be created in it.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    progressStore progress(dir_.string());
    progress.load();
    testing::internal::CaptureStderr();
    progress.reachedStage(mainPack, 2);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("progress.txt"), std::string::npos) << said;
    // The failed write loses nothing in memory.
    EXPECT_EQ(progress.of(mainPack).reached, 2);
}

TEST_F(playerFilesTest, aFailedWriteIntoAMissingFolderIsReported) {
    // The folder and its parent do not exist. load is not called, so the first write is the first
    // touch of the disk.
    progressStore progress((dir_ / "gone" / "deeper").string());
    testing::internal::CaptureStderr();
    progress.reachedStage(mainPack, 2);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot write"), std::string::npos) << said;
    EXPECT_EQ(progress.of(mainPack).reached, 2);
}

struct brokenCase {
    const char* name;
    std::string bytes;
};

// Each case breaks one thing. "truncated" cuts 5 bytes off the end, leaving "window-wid" with no
// line end. "huge" adds a line of keyedFileLimit bytes. The binary bytes are built with an
// explicit length so the embedded NULs stay.
std::vector<brokenCase> brokenSettings() {
    const std::string good = "komorebi-settings 1\nfullscreen 0\nmusic 40\nmute 0\nsound 100\nwindow-height 0\nwindow-width 0\n";
    return {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() - 5)},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + "\n"},
        {"huge", "komorebi-settings 1\n" + std::string(keyedFileLimit, '#') + "\n"},
        {"music out of range", "komorebi-settings 1\nfullscreen 0\nmusic 101\nmute 0\nsound 100\nwindow-height 0\nwindow-width 0\n"},
        {"negative volume", "komorebi-settings 1\nfullscreen 0\nmusic -1\nmute 0\nsound 100\nwindow-height 0\nwindow-width 0\n"},
        {"mute not 0 or 1", "komorebi-settings 1\nfullscreen 0\nmusic 40\nmute 2\nsound 100\nwindow-height 0\nwindow-width 0\n"},
        {"unknown language", good + "lang fr\n"},
        {"a setting missing", "komorebi-settings 1\nfullscreen 0\nmusic 40\nmute 0\nsound 100\nwindow-height 0\n"},
        {"an unknown setting", good + "speed 9\n"},
        {"other version", "komorebi-settings 2\nfullscreen 0\n"},
        {"a control byte", "komorebi-settings 1\nfullscreen 0\nmusic 4\x01\nmute 0\nsound 100\nwindow-height 0\nwindow-width 0\n"},
    };
}

TEST_F(playerFilesTest, brokenSettingsAreSetAsideAndTheDefaultsUsed) {
    for (const brokenCase& c : brokenSettings()) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case. Otherwise earlier .broken files would push this one
        // to a numbered name.
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
        write("settings.txt", c.bytes);
        settingsStore store(dir_.string());
        testing::internal::CaptureStderr();
        store.load();
        const std::string said = testing::internal::GetCapturedStderr();
        // A broken file never leaves partial values behind: every field is the default.
        EXPECT_EQ(store.get(), playerSettings{});
        // The broken file is renamed aside, and no new settings.txt is written in its place.
        EXPECT_EQ(names(), std::vector<std::string>{"settings.txt.broken"});
        EXPECT_EQ(read(dir_ / "settings.txt.broken"), c.bytes);  // kept byte for byte
        EXPECT_NE(said.find("settings.txt.broken"), std::string::npos) << said;
    }
}

// The cases include values out of range, a key with no pack, a repeated key and a "last" entry
// that names no pack. Each must be set aside as a whole.
TEST_F(playerFilesTest, brokenProgressIsSetAsideAndNothingRemembered) {
    const brokenCase cases[] = {
        {"empty", ""},
        {"truncated", "komorebi-progress 1\nmain.reached 3"},
        {"binary", std::string("\0\xff\xfe\x01komorebi\n", 13)},
        {"huge", "komorebi-progress 1\nmain.reached " + std::string(keyedFileLimit, '3') + "\n"},
        {"stage beyond any pack", "komorebi-progress 1\nmain.ended 0\nmain.reached 999\n"},
        {"ended not 0 or 1", "komorebi-progress 1\nmain.ended 7\nmain.reached 3\n"},
        {"not a number", "komorebi-progress 1\nmain.reached three\n"},
        {"no pack", "komorebi-progress 1\nreached 3\n"},
        {"a repeated line", "komorebi-progress 1\nmain.reached 3\nmain.reached 4\n"},
        {"last names no pack", "komorebi-progress 1\nmain.reached 3\nlast ../x\n"},
    };
    for (const brokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
        write("progress.txt", c.bytes);
        progressStore store(dir_.string());
        testing::internal::CaptureStderr();
        store.load();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(store.canContinue());
        EXPECT_EQ(names(), std::vector<std::string>{"progress.txt.broken"});
        EXPECT_EQ(read(dir_ / "progress.txt.broken"), c.bytes);
        EXPECT_NE(said.find("progress.txt"), std::string::npos) << said;
    }
}

// The folder is not cleared between the two loads. The second broken file must get a numbered name
// instead of overwriting the first.
TEST_F(playerFilesTest, aSecondBrokenFileDoesNotReplaceTheFirst) {
    for (const char* bytes : {"first", "second"}) {
        write("progress.txt", bytes);
        progressStore store(dir_.string());
        testing::internal::CaptureStderr();
        store.load();
        testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(read(dir_ / "progress.txt.broken"), "first");
    EXPECT_EQ(read(dir_ / "progress.txt.broken-2"), "second");
}

// A missing file is the normal first run: no message, and nothing is created by load.
TEST_F(playerFilesTest, aMissingFileSaysNothing) {
    settingsStore store(dir_.string());
    testing::internal::CaptureStderr();
    store.load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(names().empty());
}

}  // namespace
}  // namespace komorebi
