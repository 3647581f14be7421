// SPDX-License-Identifier: MIT
// The whole program, headless, over one broken data file at a time. Every
// case either ends as a fatal error (exit 1, the fixed box, the detail on
// stderr) or runs on as the game defines; none crashes, hangs or writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/frameLoop.h"
#include "app/sceneFlow.h"
#include "dataCheck.h"
#include "resource/stageCheck.h"
#include "game/player.h"
#include "game/stageInPlay.h"
#include "malformedData.h"
#include "play/gameEvents.h"
#include "play/gameMainSequence.h"
#include "resource/stageList.h"
#include "scene/ending.h"
#include "scene/title.h"
#include "scene/tmLogo.h"
#include "testSupport.h"

namespace komorebi::test {
namespace {

using namespace malformed;
namespace fs = std::filesystem;

constexpr const char* fixedCaption = "終了";
constexpr const char* fixedText = "エラーが発生しました\n再インストールをしてください。";

// Path and size and modification time of everything under the working directory.
std::map<std::string, std::pair<std::uintmax_t, long long>> listing() {
    std::map<std::string, std::pair<std::uintmax_t, long long>> entries;
    for (const auto& item : fs::recursive_directory_iterator(".")) {
        if (item.is_symlink()) {  // a link is listed, not followed: it may lead nowhere or round in a loop
            entries[item.path().string()] = {0, 0};
            continue;
        }
        const auto stamp = item.last_write_time().time_since_epoch();
        const auto size = item.is_regular_file() ? item.file_size() : 0;
        entries[item.path().string()] = {size, std::chrono::duration_cast<std::chrono::nanoseconds>(stamp).count()};
    }
    return entries;
}

// Redirects file descriptor 2 into a file outside the working directory.
class stderrCapture {
public:
    stderrCapture() : path_(fs::temp_directory_path() / ("komorebi-stderr-" + std::to_string(::getpid()))) {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int file = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, 2);
        ::close(file);
    }
    ~stderrCapture() { restore(); }
    std::string finish() {
        restore();
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        fs::remove(path_);
        return text.str();
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    fs::path path_;
    int saved_ = -1;
};

// The game's own lines of an error output; libraries (libpng) may add theirs.
std::string gameLines(const std::string& errorOutput) {
    std::istringstream lines(errorOutput);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("komorebi")) kept += line + '\n';
    }
    return kept;
}

// Every case, in the order of the subjects.
std::vector<malformedCase> cases() {
    std::vector<malformedCase> all = missingAndEmptyCases();
    for (auto more : {stageContentCases(), mediaAndStoryCases()}) all.insert(all.end(), more.begin(), more.end());
    return all;
}

class malformedDataTest : public worldTest, public ::testing::WithParamInterface<malformedCase> {
protected:
    void SetUp() override {
        worldTest::SetUp();
        writeGameData();
        // Every stage is playable, so that clearing one never stops at a missing file.
        for (int n = 1; n < stages::count(); ++n) {
            fs::copy_file(stages::mapPath(0), stages::mapPath(n));
            fs::copy_file(stages::gimmickPath(0), stages::gimmickPath(n));
        }
    }

    runOutcome run(const malformedCase& which) {
        runOutcome outcome;
        platform_->setScript(parseInputScript(which.script));
        platform_->setFrameLimit(which.frames);
        platform_->clearTrace();
        takeGameEvent();
        firstScene first;
        switch (which.from) {
            case startAt::logo: break;
            case startAt::opening: first = [] { return makeScene(sceneCode::playThrough); }; break;
            case startAt::stage0: first = [] { return makePlayThroughAt(0); }; break;
            case startAt::stage4: first = [] { return makePlayThroughAt(4); }; break;
            case startAt::ending: first = [] { return makeScene(sceneCode::ending); }; break;
        }
        const auto observe = [&](const fwSequence* scene) {
            outcome.lastFrame = platform_->frame();
            const gameEvent event = takeGameEvent();
            if (event == gameEvent::failed || event == gameEvent::gameOver) ++outcome.failures;
            if (event == gameEvent::cleared) ++outcome.clears;
            if (const auto* play = dynamic_cast<const gameMainSequence*>(scene)) {
                outcome.scenes.insert("play");
                outcome.subDisplays.insert(play->currentCode);
                if (play->currentCode == 2 && outcome.gameplayFrom == 0) outcome.gameplayFrom = platform_->frame();
                outcome.mostGimmicks = std::max(outcome.mostGimmicks, play->context().play->objects.gimmicks.size());
                outcome.heroineKeys.insert(heroAnimKey(play->context().heroine->anim));
            } else if (const auto* end = dynamic_cast<const ending*>(scene)) {
                outcome.scenes.insert("ending");
                outcome.endingPhaseMax = std::max(outcome.endingPhaseMax, end->phase);
            } else if (dynamic_cast<const title*>(scene) != nullptr) {
                outcome.scenes.insert("title");
            } else if (dynamic_cast<const tmLogo*>(scene) != nullptr) {
                outcome.scenes.insert("logo");
            }
        };
        stderrCapture capture;
        outcome.status = runGame(*platform_, first, observe);
        outcome.errorOutput = capture.finish();
        outcome.trace = platform_->trace();
        return outcome;
    }
};

TEST_P(malformedDataTest, endsWithAClearErrorOrRunsOnAndWritesNothing) {
    const malformedCase& which = GetParam();
    which.spoil();
    const auto before = listing();
    const runOutcome outcome = run(which);
    SCOPED_TRACE(outcome.describe());
    EXPECT_EQ(listing(), before) << "the game must not write anything";
    EXPECT_LE(platform_->frame(), which.frames + 1) << "never past the frame limit";
    EXPECT_EQ(platform_->openFileCount(), 0) << "every file closed";

    const auto boxes = traceOps("messageBox");
    if (!which.fatal.empty()) {
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(gameLines(outcome.errorOutput), "komorebi: " + which.fatal + "\n");
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_EQ(platform_->lastMessageCaption(), fixedCaption);
        EXPECT_EQ(platform_->lastMessageText(), fixedText);
    } else {
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(gameLines(outcome.errorOutput), "");
        EXPECT_TRUE(boxes.empty());
        ASSERT_TRUE(which.check);
        which.check(outcome);
    }
    // Shut down in both ways: the scene went away, then the platform.
    ASSERT_FALSE(outcome.trace.empty());
    EXPECT_NE(outcome.trace.back().find("shutDown"), std::string::npos);
}

// The file a fatal message names ("...data/text/map_0を...").
std::string namedFile(const std::string& message) {
    const auto start = message.find("data/");
    if (start == std::string::npos) return "";
    auto end = start;
    while (end < message.size() && (std::isalnum(static_cast<unsigned char>(message[end])) != 0 ||
                                    message[end] == '/' || message[end] == '_' || message[end] == '.'))
        ++end;
    return message.substr(start, end - start);
}

// A problem that means "the game cannot use this file" rather than a remark on its content.
bool isRefusal(const std::string& problem) {
    for (const char* word : {": missing", ": cannot be read", ": cannot be decoded", ": declares", ": not a PNG",
                             ": empty file", ": does not look like MP3", ": PNG"}) {
        if (problem.find(word) != std::string::npos) return true;
    }
    return false;
}

// The data check and the game agree on every case: what the game refuses, the check reports,
// naming the same file; a picture or sound the game uses, the check does not call unusable.
TEST_P(malformedDataTest, dataCheckAgreesWithTheGame) {
    const malformedCase& which = GetParam();
    which.spoil();
    std::vector<std::string> problems;
    {
        stderrCapture quiet;  // libpng's own complaints
        problems = checkDataDirectory(".");
        for (const stageFinding& finding : checkStageFiles(".")) {
            if (!finding.warning()) problems.push_back(finding.text());
        }
        quiet.finish();
    }
    std::string all;
    for (const auto& problem : problems) all += problem + '\n';
    const runOutcome outcome = run(which);
    SCOPED_TRACE(outcome.describe() + "\ncheck:\n" + all);
    if (outcome.status != 0) {
        const std::string file = namedFile(gameLines(outcome.errorOutput));
        ASSERT_FALSE(file.empty()) << "the game's message names no file";
        bool named = false;
        for (const auto& problem : problems) named = named || problem.rfind(file + ":", 0) == 0;
        EXPECT_TRUE(named) << "the game refuses " << file << " but the data check does not";
    } else {
        for (const auto& problem : problems) {
            const bool media = problem.rfind("data/graph/", 0) == 0 || problem.rfind("data/se/", 0) == 0;
            EXPECT_FALSE(media && isRefusal(problem) &&
                         problem.find(": missing") == std::string::npos)
                << "the game used the file, the check calls it unusable: " << problem;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(oneBrokenFile, malformedDataTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<malformedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace komorebi::test
