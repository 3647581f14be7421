// SPDX-License-Identifier: MIT
#include "app/dataFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace komorebi {
namespace {

namespace fs = std::filesystem;

// A working directory with or without its own data/, an installed copy, a folder
// named by --data or KOMOREBI_DATA, and one without data/.
class dataFolderTest : public ::testing::Test {
protected:
    // mkdtemp rewrites the XXXXXX template in place, which is why pattern.data() is passed. The
    // working directory becomes work/, which has its own data/, so the cases that resolve to
    // ./data find one.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "komorebi-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        for (const char* folder : {"work/data", "installed/data", "chosen/data", "empty"}) fs::create_directories(root_ / folder);
        old_ = fs::current_path();
        fs::current_path(root_ / "work");
    }
    // The old directory is restored before the tree is removed, so the process is not left inside
    // a deleted folder. The error_code keeps a failed removal from throwing.
    void TearDown() override {
        fs::current_path(old_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    std::string at(const char* name) const { return (root_ / name).string(); }
    fs::path root_;
    fs::path old_;
};

// The order is: --data first, then a non-empty KOMOREBI_DATA, then the installed copy unless the
// run is from the build tree. An empty folder in the result means the working directory's ./data
// is used. A named folder without data/ gives an error rather than a fallback. For example, in
// "--data wins" the environment points at empty/ but is never consulted.
TEST_F(dataFolderTest, theNamedThenTheInstalledThenTheWorkingDirectorysData) {
    const std::string chosen = at("chosen");
    const std::string installed = at("installed");
    const std::string empty = at("empty");
    struct choiceCase {
        const char* name;
        std::string asked;
        // nullptr stands for an unset variable; "" is a set but empty one.
        const char* environment;
        bool buildTree;
        std::string installed;
        std::string folder;
        std::string error;
    };
    const choiceCase cases[] = {
        {"--data wins", chosen, empty.c_str(), false, installed, chosen, ""},
        {"KOMOREBI_DATA", "", chosen.c_str(), false, installed, chosen, ""},
        {"empty KOMOREBI_DATA counts as unset", "", "", false, installed, installed, ""},
        {"installed: a stray ./data is ignored", "", nullptr, false, installed, installed, ""},
        {"build tree: ./data", "", nullptr, true, installed, "", ""},
        {"installed copy missing: ./data", "", nullptr, false, at("nowhere"), "", ""},
        {"--data without data/", empty, nullptr, false, installed, "", "--data: " + empty + " has no data folder"},
        {"KOMOREBI_DATA without data/", "", empty.c_str(), false, installed, "",
         "KOMOREBI_DATA: " + empty + " has no data folder"},
    };
    for (const choiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The installed path goes in as a C string, so a case could pass nullptr for no installed
        // copy.
        const dataFolderChoice choice = chooseDataFolder(c.asked, c.environment, c.buildTree, c.installed.c_str());
        EXPECT_EQ(choice.folder, c.folder);
        EXPECT_EQ(choice.error, c.error);
    }
}

// This is a build-tree run whose working directory has no data/: the installed copy is used if
// given, and with nullptr nothing is found.
TEST_F(dataFolderTest, aBuildTreeRunWithoutDataBesideItUsesTheInstalledCopy) {
    fs::current_path(root_ / "empty");
    EXPECT_EQ(chooseDataFolder("", nullptr, true, at("installed").c_str()).folder, at("installed"));
    EXPECT_EQ(chooseDataFolder("", nullptr, true, nullptr).folder, "");
}

// An install moved to another prefix: its data is found from where the program lies.
TEST_F(dataFolderTest, theInstalledDataIsFoundBesideTheProgram) {
    // The layout is a program in games/ with its data at ../share/games/komorebi/data relative to
    // the program's folder. bare/ has the program but no share/.
    fs::create_directories(root_ / "moved/games");
    fs::create_directories(root_ / "moved/share/games/komorebi/data");
    fs::create_directories(root_ / "bare/games");
    for (const char* program : {"moved/games/komorebi", "bare/games/komorebi"}) std::ofstream(root_ / program) << "";
    // The link is followed to the real program, so the relative path is taken from moved/games and
    // not from root_.
    fs::create_symlink(root_ / "moved/games/komorebi", root_ / "link");
    struct besideCase {
        const char* name;
        std::string program;
        std::string folder;
    };
    const std::string moved = (root_ / "moved/share/games/komorebi").string();
    const besideCase cases[] = {
        {"moved install", at("moved/games/komorebi"), moved},
        {"through a link to the program", at("link"), moved},
        {"no data beside it", at("bare/games/komorebi"), ""},
        {"no such program", at("nowhere/komorebi"), ""},
    };
    for (const besideCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder returned is the one holding data/, not data/ itself.
        EXPECT_EQ(installedDataBeside(c.program, "../share/games/komorebi"), c.folder);
    }
    // "mov" is a string prefix of "moved" but not a whole path component, so the program is not
    // counted as lying under it. An empty build folder matches nothing.
    EXPECT_TRUE(runFromBuildTree(at("moved/games/komorebi"), at("moved")));
    EXPECT_FALSE(runFromBuildTree(at("moved/games/komorebi"), at("mov")));
    EXPECT_FALSE(runFromBuildTree(at("moved/games/komorebi"), ""));
}

// The packs folder is XDG_DATA_HOME/komorebi/packs, else HOME/.local/share/komorebi/packs, else
// "". Empty variables count as unset, and the check on /nowhere shows that working out the path
// creates no folders.
TEST(playerPacksFolder, followsXdgDataHomeElseHomeAndMakesNothing) {
    const std::string oldData = std::getenv("XDG_DATA_HOME") != nullptr ? std::getenv("XDG_DATA_HOME") : "";
    const std::string oldHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    struct packsCase {
        const char* data;
        const char* home;
        std::string folder;
    };
    const packsCase cases[] = {
        {"/nowhere/data", "/nowhere/home", "/nowhere/data/komorebi/packs"},
        {"", "/nowhere/home", "/nowhere/home/.local/share/komorebi/packs"},
        {"", "", ""},
    };
    for (const packsCase& c : cases) {
        SCOPED_TRACE(c.folder);
        ::setenv("XDG_DATA_HOME", c.data, 1);
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(playerPacksFolder(), c.folder);
    }
    EXPECT_FALSE(fs::exists("/nowhere"));
    ::setenv("XDG_DATA_HOME", oldData.c_str(), 1);
    ::setenv("HOME", oldHome.c_str(), 1);
    // The pack kind "text" maps to "main"; "bonus" keeps its own name. Both get the "my-" prefix.
    EXPECT_EQ(ownPackName("text"), "my-main");
    EXPECT_EQ(ownPackName("bonus"), "my-bonus");
}

}  // namespace
}  // namespace komorebi
