// SPDX-License-Identifier: MIT
#include <fstream>
#include <sstream>

#include "app/frameLoop.h"
#include "simRun.h"
#include "testSupport.h"

namespace komorebi {
namespace {

class logoTest : public test::worldTest {
protected:
    void SetUp() override {
        worldTest::SetUp();
        test::writeGameData();
    }
    // The drawRegion lines of one frame, as "PATH LEFT TOP SRCX".
    std::vector<std::string> drawsOf(int frame) const {
        std::vector<std::string> draws;
        const std::string prefix = std::to_string(frame) + " drawRegion data/graph/tmLogo/";
        for (const auto& line : platform_->trace()) {
            if (line.rfind(prefix, 0) != 0) continue;
            std::istringstream words(line.substr(prefix.size()));
            std::string file, left, top, srcX;
            words >> file >> left >> top >> srcX;
            draws.push_back(file + ' ' + left + ' ' + top + ' ' + srcX);
        }
        return draws;
    }
};

TEST_F(logoTest, timelineOfTheWordSlots) {
    platform_->setFrameLimit(516);
    EXPECT_EQ(runGame(*platform_), 0);
    // Frame 1: background, plate and slot 0 at its first cell.
    EXPECT_EQ(drawsOf(1), (std::vector<std::string>{"white_background.png 0 0 0", "team_logo_background.png 170 155 0",
                                                   "team_logo_word1.png 191 110 0"}));
    // Frame 42: slot 0 reaches its last cell; slot 1 is not drawn yet.
    EXPECT_EQ(drawsOf(42).back(), "team_logo_word1.png 191 110 300");
    EXPECT_EQ(drawsOf(42).size(), 3U);
    // Frame 43: slot 1 shows the same picture 14 pixels further right and down.
    EXPECT_EQ(drawsOf(43).back(), "team_logo_word1.png 205 124 0");
    // Frame 336: all eight slots, the last one at its last cell.
    const auto frame336 = drawsOf(336);
    ASSERT_EQ(frame336.size(), 10U);
    EXPECT_EQ(frame336.back(), "team_logo_word7.png 412 144 300");
    // Frame 515 is still the logo; frame 516 is the title's first.
    EXPECT_EQ(drawsOf(515).size(), 10U);
    EXPECT_TRUE(drawsOf(516).empty());
    bool titleDrawn = false;
    for (const auto& line : platform_->trace())
        titleDrawn |= line.rfind("516 drawRegion data/graph/title/title_background.png", 0) == 0;
    EXPECT_TRUE(titleDrawn);
    // The jingle plays once, at start-up, and the logo's end silences everything; the title's music
    // starts in the title's first frame, after that.
    EXPECT_EQ(traceOps("playSound"), (std::vector<std::string>{"0 playSound data/se/team_logo.mp3 1",
                                                               "516 playSound data/se/title.mp3 3"}));
    EXPECT_EQ(traceOps("deleteAllSounds").front(), "515 deleteAllSounds");
}

TEST_F(logoTest, clicksAndKeysChangeNothing) {
    platform_->setFrameLimit(100);
    platform_->setButtons(mouseLeft | mouseRight);
    platform_->setSpace(true);
    runGame(*platform_);
    EXPECT_EQ(drawsOf(85).size(), 5U);  // slots 0-2 after 84 frames, like an untouched run
}

TEST_F(logoTest, missingSoundIsFatalBeforeAnyFrame) {
    std::filesystem::remove("data/se/team_logo.mp3");
    testing::internal::CaptureStderr();
    EXPECT_EQ(runGame(*platform_), 1);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("サウンド読み込みエラー：data/se/team_logo.mp3が存在するかを確認してください"), std::string::npos);
    EXPECT_TRUE(traceOps("present").empty());
}

TEST_F(logoTest, simulatorWritesTraceAndScreenshot) {
    sim::runOptions options;
    options.frames = 43;
    // A held button changes nothing (only its release skips the logo).
    options.inputText = "5 mouse 100 100\n6 press left\n";
    options.tracePath = (dir_ / "trace.txt").string();
    options.shots[43] = (dir_ / "shot.png").string();
    const sim::runResult result = sim::runHeadless(options);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.lastFrame, 43);
    std::ifstream trace(options.tracePath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(trace, line);) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    // The file holds the run from its first call on, the window's start-up included.
    EXPECT_EQ(lines.front().rfind("0 ", 0), 0U) << lines.front();
    EXPECT_EQ(lines[2], "0 setWindowTitle " "e38199e38199e38281efbc81e382b3e383a2e383ace38393");
    EXPECT_EQ(lines.back(), "44 exit 0");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "43 drawRegion data/graph/tmLogo/team_logo_word1.png 205 124 0 0 60 120 1 0"),
              lines.end());
    EXPECT_TRUE(std::filesystem::file_size(options.shots[43]) > 0);
}

TEST_F(logoTest, aKeyOrAReleasedButtonSkipsToTheTitle) {
    struct skipCase {
        const char* name;
        const char* script;
        int frame;  // the frame the title's pictures load in
    };
    const skipCase cases[] = {
        {"key", "9 keydown escape\n", 9},
        {"click", "5 mouse 100 100\n6 press left\n12 release left\n", 12},
        {"right click", "6 press right\n7 release right\n", 7},
    };
    for (const skipCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim::runOptions options;
        options.frames = 30;
        options.inputText = c.script;
        options.tracePath = (dir_ / "trace.txt").string();
        ASSERT_EQ(sim::runHeadless(options).exitCode, 0);
        std::ifstream trace(options.tracePath);
        int firstTitleLoad = -1;
        for (std::string line; std::getline(trace, line);) {
            if (line.find(" loadImage data/graph/title/") != std::string::npos) {
                firstTitleLoad = std::stoi(line);
                break;
            }
        }
        EXPECT_EQ(firstTitleLoad, c.frame);
    }
}

}  // namespace
}  // namespace komorebi
