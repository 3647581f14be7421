// SPDX-License-Identifier: MIT
#include <fstream>
#include <sstream>

#include "simRun.h"
#include "testSupport.h"

namespace komorebi {
namespace {

// From the logo through the title and the opening into stage 0, as a player would click.
class simFlowTest : public test::worldTest {
protected:
    void SetUp() override {
        worldTest::SetUp();
        test::writeGameData();
        stageGrid rows = test::flatStage(30);
        rows[13][12] = 1;  // a one-cell wall: the ramp in front of it lets her over
        rows[13][28] = 7;
        test::writeStage(0, rows);
    }

    // Builds one click as three script lines: a pointer move 8 frames before, a press 5 frames
    // before, and the release on the frame itself; click(530, "left", 325, 315) gives "522 mouse
    // 325 315", "525 press left" and "530 release left".
    static std::string click(int frame, const char* button, int x, int y) {
        std::ostringstream out;
        out << frame - 8 << " mouse " << x << ' ' << y << '\n'
            << frame - 5 << " press " << button << '\n'
            << frame << " release " << button << '\n';
        return out.str();
    }

    struct state {
        int frame = 0;
        int sub = 0;
        float x = 0, y = 0;
        std::string animKey, event;
        int placed = 0;
    };
    // The few fields the test needs from a state line.
    static state parse(const std::string& line) {
        state s;
        // Finds `"key":` and reads a float just past it: the key's length plus 3 skips the two
        // quotes and the colon, and std::stof stops at the following comma. A missing key reads as
        // 0.
        auto number = [&](const std::string& key) {
            const auto at = line.find("\"" + key + "\":");
            return at == std::string::npos ? 0.0F : std::stof(line.substr(at + key.size() + 3));
        };
        // Like number, but the extra 1 skips the value's opening quote, and the text runs to the
        // next quote; a missing key gives an empty string.
        auto text = [&](const std::string& key) {
            const auto at = line.find("\"" + key + "\":\"");
            if (at == std::string::npos) return std::string();
            const auto start = at + key.size() + 4;
            return line.substr(start, line.find('"', start) - start);
        };
        s.frame = static_cast<int>(number("frame"));
        s.sub = static_cast<int>(number("sub"));
        s.x = number("x");
        s.y = number("y");
        s.placed = static_cast<int>(number("placed"));
        s.animKey = text("animKey");
        s.event = text("event");
        return s;
    }
};

TEST_F(simFlowTest, logoTitleOpeningThenRampSquareAndBump) {
    std::string script = click(530, "left", 325, 315);  // the title's start item
    // Two opening pages: complete, turn, complete, past the end, start.
    for (int i = 0; i < 5; ++i) script += click(620 + 20 * i, "left", 600, 100);
    // 11 * 32 + 16 is 368 and 13 * 32 + 16 is 432: the centre of column 11, row 13, with 32-pixel
    // cells.
    script += click(760, "right", 11 * 32 + 16, 13 * 32 + 16);  // a ramp before the wall
    script += click(780, "left", 16 * 32 + 16, 13 * 32 + 16);   // a square in her way
    script += "790 mouse 100 100\n";
    sim::runOptions options;
    options.inputText = script;
    options.frames = 2000;
    options.statePath = (dir_ / "state.jsonl").string();
    options.tracePath = (dir_ / "trace.txt").string();
    options.shots[1000] = (dir_ / "gameplay.png").string();
    // Frame 1000's screenshot, path and trace are only written if the headless run ends with exit
    // code 0.
    ASSERT_EQ(sim::runHeadless(options).exitCode, 0);

    std::ifstream in(options.statePath);
    std::vector<state> states;
    for (std::string line; std::getline(in, line);) states.push_back(parse(line));
    ASSERT_FALSE(states.empty());
    // The first state with sub 2 is taken as the start of play; its x is the baseline for the
    // walking check.
    const auto firstPlay = std::find_if(states.begin(), states.end(), [](const state& s) { return s.sub == 2; });
    ASSERT_NE(firstPlay, states.end());
    EXPECT_GT(firstPlay->frame, 660);  // not before the fifth opening click
    bool walked = false, climbed = false, failedByBump = false, twoPlaced = false;
    float startX = firstPlay->x;
    for (const auto& s : states) {
        // Each flag is or-ed over every state, so one matching frame anywhere in the run sets it.
        walked |= s.sub == 2 && s.animKey == "walk" && s.x > startX + 10;
        climbed |= s.sub == 2 && s.y < 432.0F - 16.0F;  // up the ramp, onto the wall
        twoPlaced |= s.placed == 2;
        // Reassigned at each "failed" event, so only the last failure's animation decides the
        // result.
        if (s.event == "failed") failedByBump = s.animKey == "bump";
    }
    EXPECT_TRUE(walked);
    EXPECT_TRUE(climbed);
    EXPECT_TRUE(twoPlaced);
    EXPECT_TRUE(failedByBump);

    // Frame 1000 draws, back to front: background, terrain, blocks, counter, preview, heroine.
    std::ifstream trace(options.tracePath);
    std::vector<std::string> frame1000;
    for (std::string line; std::getline(trace, line);) {
        // Keeps only frame 1000's draws; substr(16) drops the prefix "1000 drawRegion ", which is
        // 16 characters long.
        if (line.rfind("1000 drawRegion ", 0) == 0) frame1000.push_back(line.substr(16));
    }
    // Gives the first draw whose text starts with the prefix, or -1 if there is none.
    auto indexOf = [&](const std::string& prefix) {
        for (std::size_t i = 0; i < frame1000.size(); ++i)
            if (frame1000[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        return -1;
    };
    const int far = indexOf("data/graph/gamaMain/bg/main_background1.png");
    const int ground = indexOf("data/graph/gamaMain/object/ground1.png 0 448");
    // 352 is 11 * 32 and 416 is 13 * 32, the ramp's cell. The square at 512 is column 16's cell on
    // the same row.
    const int ramp = indexOf("data/graph/gamaMain/object/triangle_rises.png 352 416");
    const int square = indexOf("data/graph/gamaMain/object/square.png 512 416");
    const int icon = indexOf("data/graph/gamaMain/etc/object_icon.png 10 20");
    const int digit = indexOf("data/graph/gamaMain/etc/number6.png 76 20");
    const int ghost = indexOf("data/graph/gamaMain/object/object_prediction.png 96 96");
    const int hero = indexOf("data/graph/gamaMain/player/walk.png");
    // EXPECT rather than ASSERT, so a missing draw is reported and the order checks below still
    // run.
    for (const int at : {far, ground, ramp, square, icon, digit, ghost, hero}) EXPECT_GE(at, 0);
    EXPECT_LT(far, ground);
    EXPECT_LT(ground, ramp);
    EXPECT_LT(square, icon);
    EXPECT_LT(digit, ghost);
    EXPECT_LT(ghost, hero);
    EXPECT_EQ(hero, static_cast<int>(frame1000.size()) - 1);
    // A screenshot of more than 1000 bytes shows the file was written with real content.
    EXPECT_GT(std::filesystem::file_size(options.shots[1000]), 1000U);
}

}  // namespace
}  // namespace komorebi
