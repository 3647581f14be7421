// SPDX-License-Identifier: MIT
// Every menu by the keyboard and by a gamepad, through whole headless runs on
// the shipped data: the title, the pause menu and the options.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "simRun.h"

namespace komorebi {
namespace {

namespace fs = std::filesystem;

class menusFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "komorebi-menus-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directory(dir_ / "user");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    static std::string readText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static int field(const std::string& line, const std::string& key) {
        const auto at = line.find("\"" + key + "\":");
        return at == std::string::npos ? -1 : std::stoi(line.substr(at + key.size() + 3));
    }
    // The state line of each frame, by frame.
    std::map<int, std::string> states() const {
        std::map<int, std::string> byFrame;
        std::ifstream in(dir_ / "state.jsonl");
        for (std::string line; std::getline(in, line);) byFrame[field(line, "frame")] = line;
        return byFrame;
    }
    sim::runOptions options(const std::string& script, int frames) const {
        sim::runOptions run;
        run.root = KOMOREBI_SOURCE_DIR;
        run.inputText = script;
        run.frames = frames;
        run.statePath = (dir_ / "state.jsonl").string();
        return run;
    }
    fs::path dir_;
};

// A key (or pad button) pressed at a frame and let go at the next.
std::string tap(int frame, const std::string& down, const std::string& up) {
    return std::to_string(frame) + " " + down + "\n" + std::to_string(frame + 1) + " " + up + "\n";
}
std::string key(int frame, const std::string& name) { return tap(frame, "keydown " + name, "keyup " + name); }
std::string pad(int frame, const std::string& button) { return tap(frame, "pad press " + button, "pad release " + button); }

constexpr const char* skipLogo = "3 keydown space\n4 keyup space\n";

TEST_F(menusFlowTest, theTitleIsWalkedAndChosenByKeysOrByAPad) {
    struct titleCase {
        const char* name;
        std::string script;
        bool plays;  // else it quits
    };
    // Without progress the items are start, end and options: down from nothing is start, up is options.
    const titleCase cases[] = {
        {"down, enter", key(20, "down") + key(24, "return"), true},
        {"pad down, a", pad(20, "down") + pad(24, "a"), true},
        {"pad stick down, a", "20 pad stick 0 32767\n21 pad stick 0 0\n" + pad(24, "a"), true},
        {"down twice, enter: end", key(20, "down") + key(24, "down") + key(28, "return"), false},
        {"up past options to end, pad", pad(20, "up") + pad(24, "up") + pad(28, "a"), false},
    };
    for (const titleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const sim::runResult result = sim::runHeadless(options(skipLogo + c.script, 400));
        EXPECT_EQ(result.exitCode, 0);
        const auto byFrame = states();
        if (c.plays) {
            ASSERT_FALSE(byFrame.empty());
            EXPECT_EQ(field(byFrame.begin()->second, "sub"), 1);  // the opening of a new play-through
            EXPECT_LT(byFrame.begin()->first, 100);              // after the title's confirmation delay
        } else {
            EXPECT_TRUE(byFrame.empty());
            EXPECT_LT(result.lastFrame, 120);  // ended by the end item, not the frame limit
        }
    }
}

TEST_F(menusFlowTest, spaceEscOrThePadResumeFromPause) {
    struct pauseCase {
        const char* name;
        std::string pauseAt40;
        std::string resumeAt80;
    };
    const pauseCase cases[] = {
        {"esc, esc", key(40, "escape"), key(80, "escape")},
        {"space, space", key(40, "space"), key(80, "space")},
        {"pad start, pad b", pad(40, "start"), pad(80, "b")},
        {"pad start, pad start", pad(40, "start"), pad(80, "start")},
        {"esc, enter on resume", key(40, "escape"), key(76, "down") + key(80, "return")},
    };
    for (const pauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim::runOptions run = options(c.pauseAt40 + c.resumeAt80, 130);
        run.stage = 0;
        ASSERT_EQ(sim::runHeadless(run).exitCode, 0);
        const auto byFrame = states();
        ASSERT_EQ(byFrame.count(120), 1U);
        EXPECT_EQ(field(byFrame.at(30), "sub"), 2);
        EXPECT_EQ(field(byFrame.at(60), "sub"), 3);   // paused, and the key that paused does not resume
        EXPECT_EQ(field(byFrame.at(79), "sub"), 3);
        EXPECT_EQ(field(byFrame.at(120), "sub"), 2);  // playing again
    }
}

TEST_F(menusFlowTest, holdingTheSpaceThatPausedDoesNotResume) {
    sim::runOptions run = options("40 keydown space\n90 keyup space\n", 130);
    run.stage = 0;
    ASSERT_EQ(sim::runHeadless(run).exitCode, 0);
    EXPECT_EQ(field(states().at(120), "sub"), 3);
}

TEST_F(menusFlowTest, theOptionsByKeysChangeTheSettingsFile) {
    // Title: up is options. Then: music down a step, mute on, language Japanese, scale fit, text faster; Esc.
    std::string script = skipLogo + key(20, "up") + key(24, "return");
    int at = 30;
    const auto press = [&](const std::string& name) {
        script += key(at, name);
        at += 4;
    };
    press("down");    // music
    press("left");    // 90%
    press("down");    // sound
    press("down");    // mute
    press("return");  // on
    press("down");    // language
    press("right");   // the locale's -> Japanese
    press("down");    // fullscreen
    press("down");    // scale
    press("return");  // fill the screen
    press("down");    // text speed
    press("right");   // fast
    press("right");   // faster
    press("escape");
    sim::runOptions run = options(script, at + 20);
    run.userDir = (dir_ / "user").string();
    ASSERT_EQ(sim::runHeadless(run).exitCode, 0);
    const std::string settings = readText(dir_ / "user/settings.txt");
    for (const char* line : {"\nmusic 90\n", "\nsound 100\n", "\nmute 1\n", "\nlang ja\n", "\nfullscreen 0\n",
                             "\nscale fit\n", "\ntext-speed faster\n"})
        EXPECT_NE(settings.find(line), std::string::npos) << line << " in\n" << settings;
}

TEST_F(menusFlowTest, theOptionsFromThePauseMenuGoBackToItAndPlayResumes) {
    // Esc pauses; up is the options (the last item), enter opens them; music down a step; Esc back, Esc resumes.
    const std::string script = key(40, "escape") + key(50, "up") + key(54, "return") + key(60, "down") + key(64, "left") +
                               key(70, "escape") + key(80, "escape");
    sim::runOptions run = options(script, 130);
    run.stage = 0;
    run.userDir = (dir_ / "user").string();
    ASSERT_EQ(sim::runHeadless(run).exitCode, 0);
    const auto byFrame = states();
    EXPECT_EQ(field(byFrame.at(65), "sub"), 3);
    EXPECT_EQ(field(byFrame.at(75), "sub"), 3);   // the options closed, the pause menu still up
    EXPECT_EQ(field(byFrame.at(120), "sub"), 2);  // then Esc resumed
    EXPECT_NE(readText(dir_ / "user/settings.txt").find("\nmusic 90\n"), std::string::npos);
}

TEST_F(menusFlowTest, thePadMovesThePointerAndDropsASquareAndARamp) {
    // Stage 0 from its start: the pointer from the top left, pushed right and down by the stick.
    std::string script = "1 mouse 0 0\n10 pad stick 32767 32767\n40 pad stick 0 0\n";
    script += pad(50, "a") + pad(60, "right") + pad(70, "b");
    sim::runOptions run = options(script, 100);
    run.stage = 0;
    ASSERT_EQ(sim::runHeadless(run).exitCode, 0);
    const auto byFrame = states();
    EXPECT_EQ(field(byFrame.at(45), "placed"), 0);
    EXPECT_EQ(field(byFrame.at(55), "placed"), 1);
    EXPECT_EQ(field(byFrame.at(90), "placed"), 2);
}

TEST_F(menusFlowTest, everyStageReplayedWithThePadsButtonsPlaysTheSameFrames) {
    // The shipped replays with each mouse button's press and release made the pad's A (squares) and B (ramps).
    for (int stage = 0; stage <= 8; ++stage) {
        SCOPED_TRACE(stage);
        const std::string byMouse = readText(fs::path(KOMOREBI_SOURCE_DIR) / ("replays/stage" + std::to_string(stage) + ".replay"));
        std::string byPad;
        std::istringstream lines(byMouse);
        for (std::string line; std::getline(lines, line);) {
            for (const auto& [mouse, pad] : {std::pair<std::string, std::string>{"press left", "pad press a"},
                                             {"release left", "pad release a"},
                                             {"press right", "pad press b"},
                                             {"release right", "pad release b"}}) {
                if (const auto at = line.find(mouse); at != std::string::npos && line.size() == at + mouse.size())
                    line.replace(at, mouse.size(), pad);
            }
            byPad += line + "\n";
        }
        ASSERT_NE(byPad.find("pad press"), std::string::npos);
        std::string states[2];
        bool cleared[2] = {false, false};
        for (int pass = 0; pass < 2; ++pass) {
            sim::runOptions run = options(pass == 0 ? byMouse : byPad, 9000);
            run.stage = stage;
            run.stopAtFirstClear = true;
            const sim::runResult result = sim::runHeadless(run);
            ASSERT_EQ(result.exitCode, 0);
            cleared[pass] = result.cleared;
            states[pass] = readText(dir_ / "state.jsonl");
        }
        EXPECT_TRUE(cleared[0]);
        EXPECT_TRUE(cleared[1]);
        EXPECT_EQ(states[0], states[1]);
    }
}

TEST_F(menusFlowTest, whileMutedAMarkShowsOnEveryScreenAndGoesWithTheMute) {
    // M at frame 20 mutes, at 60 unmutes; the pause menu in between is muted too.
    sim::runOptions run = options(key(20, "m") + key(30, "escape") + key(60, "m"), 80);
    run.stage = 0;
    run.tracePath = (dir_ / "trace.txt").string();
    ASSERT_EQ(sim::runHeadless(run).exitCode, 0);
    std::set<int> marked;
    std::ifstream in(run.tracePath);
    for (std::string line; std::getline(in, line);) {
        if (line.find(" drawBox 596 30 636 52 ") != std::string::npos) marked.insert(std::stoi(line));
    }
    ASSERT_FALSE(marked.empty());
    EXPECT_EQ(*marked.begin(), 20);
    EXPECT_EQ(*marked.rbegin(), 59);
    EXPECT_EQ(marked.size(), 40U);  // every frame muted, in play and paused
}

}  // namespace
}  // namespace komorebi
