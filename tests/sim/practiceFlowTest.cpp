// SPDX-License-Identifier: MIT
// The stage select and practice, driven headless as a player would: from the
// title's key into the stage select, a stage chosen, played without lives,
// the record kept; and continue into the pack played last.
#include <fstream>
#include <sstream>

#include "resource/stageRecords.h"
#include "simRun.h"
#include "testSupport.h"

namespace komorebi {
namespace {

class practiceFlowTest : public test::worldTest {
protected:
    void SetUp() override {
        worldTest::SetUp();
        test::writeGameData();
        // Stage 0: a one-cell wall a ramp before it lets her over.
        stageGrid rows = test::flatStage(30);
        rows[13][12] = 1;
        rows[13][28] = 7;
        for (const std::string pack : {"text", "bonus"}) {
            for (int stage = 0; stage < (pack == "text" ? 2 : 3); ++stage) {
                std::ostringstream map;
                for (const auto& row : rows) {
                    for (std::size_t c = 0; c < row.size(); ++c) map << (c == 0 ? "" : ",") << row[c];
                    map << "\r\n";
                }
                test::writeFile("data/" + pack + "/map_" + std::to_string(stage), map.str());
                test::writeFile("data/" + pack + "/gimmick_" + std::to_string(stage), "");
            }
        }
        test::writeFile("data/text/pack", "name,main\r\nstages,2\r\nsecondForest,2\r\npar,1,1\r\n");
        test::writeFile("data/bonus/pack", "name,bonus\r\nstages,3\r\nsecondForest,3\r\npar,1,1,1\r\n");
        user_ = dir_ / "user";
        std::filesystem::create_directories(user_);
    }

    static std::string click(int frame, const char* button, int x, int y) {
        std::ostringstream out;
        out << frame - 8 << " mouse " << x << ' ' << y << '\n'
            << frame - 5 << " press " << button << '\n'
            << frame << " release " << button << '\n';
        return out.str();
    }

    // The title (a key skips the logo), S for the stage select, the first card chosen.
    static std::string toPractice() {
        return "2 keydown x\n4 keyup x\n100 keydown s\n104 keyup s\n" + click(140, "left", 114, 120);
    }

    std::vector<std::string> run(const std::string& script, int frames) {
        sim::runOptions options;
        options.inputText = script;
        options.frames = frames;
        options.userDir = user_.string();
        options.statePath = (dir_ / "state.jsonl").string();
        EXPECT_EQ(sim::runHeadless(options).exitCode, 0);
        std::ifstream in(options.statePath);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::filesystem::path user_;
};

TEST_F(practiceFlowTest, aStageChosenOnTheStageSelectIsClearedAndItsRecordKept) {
    test::writeFile((user_ / "progress.txt").string(), "komorebi-progress 1\nmain.reached 1\n");
    const auto lines = run(toPractice() + click(400, "right", 11 * 32 + 16, 13 * 32 + 16), 2400);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("\"sub\":2,"), std::string::npos) << lines.front();
    EXPECT_NE(lines.front().find("\"stage\":0,"), std::string::npos);
    recordStore kept(user_.string());
    kept.load();
    const stageRecord record = kept.of("main", 0);
    EXPECT_EQ(record.blocks, 1);
    EXPECT_GT(record.frames, 0);
    EXPECT_TRUE(record.medal);  // at par, no hint
    EXPECT_FALSE(kept.of("main", 1).cleared());
}

TEST_F(practiceFlowTest, practiceHasNoLivesToLose) {
    test::writeFile((user_ / "progress.txt").string(), "komorebi-progress 1\nmain.reached 1\n");
    // No click: she walks into the wall again and again.
    const auto lines = run(toPractice(), 8000);
    int failures = 0;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("gameover"), std::string::npos) << line;
        EXPECT_NE(line.find("\"lives\":3,"), std::string::npos) << line;
        if (line.find("\"event\":\"failed\"") != std::string::npos) ++failures;
    }
    EXPECT_GE(failures, 4);  // more than the three lives of story play
    recordStore kept(user_.string());
    kept.load();
    EXPECT_FALSE(kept.of("main", 0).cleared());
}

TEST_F(practiceFlowTest, continuePlaysThePackPlayedLastFromItsStage) {
    // Stage 2 is only in the bonus pack: reaching it proves the pack.
    test::writeFile((user_ / "progress.txt").string(),
                    "komorebi-progress 1\nmain.reached 1\nmain.ended 1\nbonus.reached 2\nlast bonus\n");
    // S held from the logo's skip into the title does not open the stage select.
    const auto lines = run("2 keydown s\n" + click(200, "left", 325, 270), 400);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("\"stage\":2,"), std::string::npos) << lines.front();
}

}  // namespace
}  // namespace komorebi
