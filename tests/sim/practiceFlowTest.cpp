// SPDX-License-Identifier: MIT
// The stage select and practice, driven headless as a player would: from the
// title's key into the stage select, a stage chosen, played without lives,
// the record kept; and continue into the pack played last.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "play/practiceRun.h"
#include "replay.h"
#include "scene/stageSelect.h"
#include "resource/ownReplays.h"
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
        const sim::runResult result = sim::runHeadless(options);
        EXPECT_EQ(result.exitCode, 0);
        cleared_ = result.cleared;
        std::ifstream in(options.statePath);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::filesystem::path user_;
    bool cleared_ = false;  // the last run cleared a stage
};

TEST_F(practiceFlowTest, aStageChosenOnTheStageSelectIsClearedAndItsRecordKept) {
    test::writeFile((user_ / "progress.txt").string(), "komorebi-progress 1\nmain.reached 1\n");
    const auto lines = run(toPractice() + click(400, "right", 11 * 32 + 16, 13 * 32 + 16), 2400);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(cleared_);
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

TEST_F(practiceFlowTest, aHintedClearKeepsItsRecordButEarnsNoMedal) {
    test::writeFile((user_ / "progress.txt").string(), "komorebi-progress 1\nmain.reached 1\n");
    // H asks for a hint (answered in the frame that asked), then the ramp the hint shows.
    const std::string script = toPractice() + "300 keydown h\n305 keyup h\n" + click(400, "right", 11 * 32 + 16, 13 * 32 + 16);
    run(script, 2400);
    EXPECT_TRUE(cleared_);
    recordStore kept(user_.string());
    kept.load();
    EXPECT_EQ(kept.of("main", 0), (stageRecord{1, kept.of("main", 0).frames, false}));
    EXPECT_GT(kept.of("main", 0).frames, 0);
}

TEST_F(practiceFlowTest, practiceHasNoLivesToLose) {
    test::writeFile((user_ / "progress.txt").string(), "komorebi-progress 1\nmain.reached 1\n");
    // No click: she walks into the wall again and again, each time started again from the start.
    std::string script = toPractice();
    for (int frame = 1000; frame < 8000; frame += 400)
        script += std::to_string(frame) + " keydown 1\n" + std::to_string(frame + 5) + " keyup 1\n";
    const auto lines = run(script, 8000);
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

// The state line without its frame number.
std::string withoutFrame(const std::string& line) { return line.substr(line.find(',')); }

std::size_t firstAfterRetry(const std::vector<std::string>& lines) {
    bool retried = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        retried = retried || lines[i].find("\"sub\":8,") != std::string::npos;
        if (retried && lines[i].find("\"sub\":2,") != std::string::npos) return i;
    }
    return lines.size();
}

int frameOf(const std::string& line) { return std::stoi(line.substr(line.find(':') + 1)); }

TEST_F(practiceFlowTest, takingOverAtAMomentPlaysOnAsTheUninterruptedRun) {
    test::writeFile((user_ / "progress.txt").string(), "komorebi-progress 1\nmain.reached 1\n");
    // She walks into the wall; on the retry screen four moments back (two seconds more), then take over.
    std::string takeOver = toPractice();
    for (int i = 0; i < 4; ++i) takeOver += std::to_string(1200 + 10 * i) + " keydown left\n" + std::to_string(1205 + 10 * i) + " keyup left\n";
    takeOver += "1250 keydown 3\n1255 keyup 3\n";
    const auto failed = run(takeOver, 1300);
    const std::size_t resumed = firstAfterRetry(failed);
    ASSERT_LT(resumed, failed.size());
    const auto walked = run(toPractice(), 1300);
    const auto same = std::find_if(walked.begin(), walked.end(), [&](const std::string& line) {
        return withoutFrame(line) == withoutFrame(failed[resumed]);
    });
    ASSERT_NE(same, walked.end()) << failed[resumed];
    const int takenAt = frameOf(failed[resumed]);
    const int walkedAt = frameOf(*same);

    // The same ramp, the same number of frames after that moment, in both.
    const auto ramp = [](int frame) { return click(frame, "right", 11 * 32 + 16, 13 * 32 + 16); };
    const auto rescued = run(takeOver + ramp(takenAt + 40), takenAt + 3000);
    const auto straight = run(toPractice() + ramp(walkedAt + 40), walkedAt + 3000);
    std::vector<std::string> after;
    std::vector<std::string> uninterrupted;
    for (std::size_t i = firstAfterRetry(rescued); i < rescued.size(); ++i) after.push_back(withoutFrame(rescued[i]));
    for (const std::string& line : straight) {
        if (frameOf(line) >= walkedAt) uninterrupted.push_back(withoutFrame(line));
    }
    ASSERT_GT(after.size(), 100U);
    EXPECT_EQ(after, uninterrupted);
    EXPECT_TRUE(cleared_);
    // Taken over, the clear is no record.
    recordStore kept(user_.string());
    kept.load();
    EXPECT_EQ(kept.of("main", 0).blocks, 1);  // the uninterrupted run's
}

TEST_F(practiceFlowTest, clicksQueuedInThePlanningPauseDropAsQuickClicksWould) {
    test::writeFile((user_ / "progress.txt").string(), "komorebi-progress 1\nmain.reached 1\n");
    const std::string ramp = std::to_string(11 * 32 + 16) + " " + std::to_string(13 * 32 + 16);
    // P at 300 freezes; a ramp before the wall and a square behind her are queued; P at 400 resumes.
    const std::string planned = toPractice() + "300 keydown p\n305 keyup p\n310 mouse " + ramp +
                                "\n312 press right\n315 release right\n320 mouse 16 400\n322 press left\n"
                                "325 release left\n400 keydown p\n405 keyup p\n";
    const auto frozen = run(planned, 2600);
    const bool frozenCleared = cleared_;
    // The same two clicks made as quickly as a mouse can, in frames 300 and 301.
    const std::string quick = toPractice() + "292 mouse " + ramp +
                              "\n295 press right\n296 press left\n300 release right\n301 mouse 16 400\n301 release left\n";
    const auto played = run(quick, 2500);
    std::vector<std::string> afterResume;
    std::vector<std::string> afterClicks;
    std::vector<std::string> whileFrozen;
    for (const std::string& line : frozen) {
        if (frameOf(line) >= 400) afterResume.push_back(withoutFrame(line));
        else if (frameOf(line) >= 300) whileFrozen.push_back(withoutFrame(line));
    }
    for (const std::string& line : played) {
        if (frameOf(line) >= 300) afterClicks.push_back(withoutFrame(line));
    }
    ASSERT_GT(afterClicks.size(), 100U);
    EXPECT_EQ(afterResume, afterClicks);
    EXPECT_TRUE(frozenCleared);
    EXPECT_TRUE(cleared_);
    // Frozen, nothing moved.
    ASSERT_EQ(whileFrozen.size(), 100U);
    for (const std::string& line : whileFrozen) EXPECT_EQ(line, whileFrozen.front());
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

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(practiceFlowTest, aClearIsKeptAsTheStagesReplayAndVerifiesAsAnyReplay) {
    test::writeFile((user_ / "progress.txt").string(), "komorebi-progress 1\nmain.reached 1\n");
    run(toPractice() + click(400, "right", 11 * 32 + 16, 13 * 32 + 16), 2400);
    ASSERT_TRUE(cleared_);
    const std::filesystem::path kept = user_ / "replays" / "main" / "stage0.replay";
    ASSERT_TRUE(std::filesystem::exists(kept));
    EXPECT_EQ(lastPracticeOutcome().ownReplay, practiceOutcome::replay::kept);
    const sim::replayOutcome verified = sim::verifyReplay(dir_.string(), kept.string());
    EXPECT_EQ(verified.result, sim::verdict::passed) << verified.detail;
    EXPECT_EQ(verified.stage, 0);
    const keptReplay read = readKeptReplay(kept.string(), 0);
    EXPECT_EQ(read.clear.blocks, 1);
    recordStore records(user_.string());
    records.load();
    EXPECT_EQ(read.clear.frames, records.of("main", 0).frames);
}

TEST_F(practiceFlowTest, aClearAfterATakeOverIsAWholeReplayFromTheStart) {
    test::writeFile((user_ / "progress.txt").string(), "komorebi-progress 1\nmain.reached 1\n");
    // She walks into the wall; four moments back on the retry screen are taken over, and the ramp made 40 frames on.
    std::string takeOver = toPractice();
    for (int i = 0; i < 4; ++i)
        takeOver += std::to_string(1200 + 10 * i) + " keydown left\n" + std::to_string(1205 + 10 * i) + " keyup left\n";
    takeOver += "1250 keydown 3\n1255 keyup 3\n";
    const auto failed = run(takeOver, 1300);
    const std::size_t resumed = firstAfterRetry(failed);
    ASSERT_LT(resumed, failed.size());
    run(takeOver + click(frameOf(failed[resumed]) + 40, "right", 11 * 32 + 16, 13 * 32 + 16), 4000);
    ASSERT_TRUE(cleared_);
    const std::filesystem::path kept = user_ / "replays" / "main" / "stage0.replay";
    ASSERT_TRUE(std::filesystem::exists(kept));
    const sim::replayOutcome verified = sim::verifyReplay(dir_.string(), kept.string());
    EXPECT_EQ(verified.result, sim::verdict::passed) << verified.detail << "\n" << fileText(kept);
    EXPECT_EQ(readKeptReplay(kept.string(), 0).clear.blocks, 1);
    recordStore records(user_.string());
    records.load();
    EXPECT_FALSE(records.of("main", 0).cleared());  // taken over: no record
}

// The title's key, S, then the stage select's keys.
std::string toStageSelect(const std::string& keys) {
    std::string script = "2 keydown x\n4 keyup x\n100 keydown s\n104 keyup s\n";
    int frame = 120;
    std::istringstream names(keys);
    for (std::string name; std::getline(names, name, ',');) {
        script += std::to_string(frame) + " keydown " + name + "\n" + std::to_string(frame + 3) + " keyup " + name + "\n";
        frame += 8;
    }
    return script;
}

TEST_F(practiceFlowTest, theKeysMoveAcrossTheCardsAndEnterPractisesTheOneHighlighted) {
    test::writeFile((user_ / "progress.txt").string(), "komorebi-progress 1\nmain.reached 1\n");
    struct row {
        const char* keys;
        int stage;  // practised; -1: none
    };
    // The first arrow shows the highlight on the first card; Left before the first goes round to the last.
    const row rows[] = {{"right,return", 0}, {"right,right,return", 1}, {"down,down,return", 1},
                        {"right,right,left,return", 0}, {"right,left,return", 1}, {"return", -1},
                        {"pagedown,return", 1}};
    for (const row& r : rows) {
        chosenPractice() = {};  // a game just started: no stage chosen before
        const auto lines = run(toStageSelect(r.keys), 400);
        if (r.stage < 0) {
            EXPECT_TRUE(lines.empty()) << r.keys;
            continue;
        }
        ASSERT_FALSE(lines.empty()) << r.keys;
        EXPECT_NE(lines.front().find("\"stage\":" + std::to_string(r.stage) + ","), std::string::npos)
            << r.keys << ": " << lines.front();
    }
    // A pad in menu mode walks the cards as the arrows do: A practises.
    chosenPractice() = {};
    const auto padded = run("2 keydown x\n4 keyup x\n100 keydown s\n104 keyup s\n120 pad press right\n123 pad release right\n"
                            "130 pad press right\n133 pad release right\n140 pad press a\n143 pad release a\n",
                            400);
    ASSERT_FALSE(padded.empty());
    EXPECT_NE(padded.front().find("\"stage\":1,"), std::string::npos) << padded.front();
}

TEST_F(practiceFlowTest, aKeptReplayIsWatchedByItsKeyOrButtonAndTouchesNoRecord) {
    test::writeFile((user_ / "progress.txt").string(), "komorebi-progress 1\nmain.reached 1\n");
    run(toPractice() + click(400, "right", 11 * 32 + 16, 13 * 32 + 16), 2400);
    ASSERT_TRUE(cleared_);
    const std::string records = fileText(user_ / "records.txt");
    const std::string progress = fileText(user_ / "progress.txt");
    const std::string replay = fileText(user_ / "replays" / "main" / "stage0.replay");
    ASSERT_FALSE(records.empty());
    const screenRect button = stageSelect::watchArea(0);
    const std::string mouse = "2 keydown x\n4 keyup x\n100 keydown s\n104 keyup s\n" +
                              click(140, "left", static_cast<int>(button.left) + 10, static_cast<int>(button.top) + 10);
    // A pad in menu mode: the d-pad shows the highlight, X watches.
    const std::string pad = "2 keydown x\n4 keyup x\n100 keydown s\n104 keyup s\n120 pad press right\n"
                            "123 pad release right\n130 pad press x\n133 pad release x\n";
    for (const std::string& script : {toStageSelect("right,w"), mouse, pad}) {
        // Without a click she would fail at the wall: a clear is the replay's.
        const auto lines = run(script, 4000);
        EXPECT_TRUE(cleared_) << script;
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().find("\"stage\":0,"), std::string::npos) << lines.front();
        EXPECT_LT(frameOf(lines.back()), 3900);  // back on the stage select
        EXPECT_EQ(fileText(user_ / "records.txt"), records);
        EXPECT_EQ(fileText(user_ / "progress.txt"), progress);
        EXPECT_EQ(fileText(user_ / "replays" / "main" / "stage0.replay"), replay);
    }
    // Any key ends it early; F fast-forwards it, M mutes it, neither ends it.
    const auto stopped =
        run(toStageSelect("right,w") + "200 keydown f\n210 keyup f\n250 keydown m\n253 keyup m\n300 keydown x\n303 keyup x\n", 4000);
    EXPECT_FALSE(cleared_);
    ASSERT_FALSE(stopped.empty());
    EXPECT_EQ(frameOf(stopped.back()), 299);  // the key's frame is the stage select's
    // A stage without a kept replay offers none: W does nothing there.
    const auto none = run(toStageSelect("right,right,w"), 400);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace komorebi
