// SPDX-License-Identifier: MIT
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/frameLoop.h"
#include "platform/fatalError.h"
#include "platform/platformAccess.h"
#include "platform/headless/traceFormat.h"
#include "testSupport.h"

namespace komorebi {
namespace {

using test::worldTest;

// A scene driven by a callback, counting its updates and noting its end.
class scriptedScene : public fwSequence {
public:
    using step = std::function<fwSequence*(scriptedScene&)>;
    // destroyed may be nullptr when a test does not count destructions.
    scriptedScene(step onUpdate, int* destroyed) : onUpdate_(std::move(onUpdate)), destroyed_(destroyed) {}
    ~scriptedScene() override {
        if (destroyed_ != nullptr) ++*destroyed_;
        // The destructor's showMouseCursor appears in the trace as a "showCursor" op, which is how
        // tests find when a scene died.
        plat().showMouseCursor(99);  // marks the destruction in the trace
    }
    // updates is raised before the callback runs, so the callback sees 1 on the first update.
    // Returning another scene hands it over and the loop takes ownership of it; returning this
    // keeps the current scene.
    void update() override {
        ++updates;
        fwSequence* next = onUpdate_(*this);
        if (next != this) handOver(std::unique_ptr<fwSequence>(next));
    }
    int updates = 0;

private:
    step onUpdate_;
    int* destroyed_;
};

class frameLoopTest : public worldTest {
protected:
    // This returns runGame's exit status. The factory builds the first scene with the given
    // callback and counter.
    int run(const scriptedScene::step& onUpdate, int* destroyed = nullptr) {
        return runGame(*platform_, [&] { return std::make_unique<scriptedScene>(onUpdate, destroyed); });
    }
    // The milliseconds are the last space-separated word of each sleep line.
    std::vector<int> sleeps() const {
        std::vector<int> result;
        for (const auto& line : traceOps("sleep")) result.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
        return result;
    }
    // Ops of one frame, in order, without their arguments.
    std::vector<std::string> opsOfFrame(int frame) const {
        std::vector<std::string> ops;
        const std::string prefix = std::to_string(frame) + ' ';
        for (const auto& line : platform_->trace()) {
            // Trace lines start with the frame number and a space. The space in the prefix keeps
            // frame 1 from matching lines of frame 12.
            if (line.rfind(prefix, 0) != 0) continue;
            const std::string rest = line.substr(prefix.size());
            ops.push_back(rest.substr(0, rest.find(' ')));
        }
        return ops;
    }
};

// Frame 2 is checked because frame 1 never sleeps. The showCursor op is this scene's own update,
// so it places the update between the second clock read and present.
TEST_F(frameLoopTest, frameRunsMessagesClearPaceUpdatePresentInOrder) {
    platform_->setFrameLimit(2);
    EXPECT_EQ(run([](scriptedScene& self) -> fwSequence* {
                  plat().showMouseCursor(self.updates);
                  return &self;
              }),
              0);
    const std::vector<std::string> expected{"processMessages", "clearScreen", "currentTime", "sleep", "currentTime",
                                            "showCursor", "present"};
    EXPECT_EQ(opsOfFrame(2), expected);
}

TEST_F(frameLoopTest, pacingSleepsWhatIsLeftOfSixteenMilliseconds) {
    // Each update "works" for the given milliseconds of the virtual clock.
    const std::vector<int> work{10, 16, 20, 0, 15};
    platform_->setFrameLimit(static_cast<int>(work.size()) + 1);
    run([&](scriptedScene& self) -> fwSequence* {
        // The update count starts at 1, so the first frame uses work[0].
        const int spent = work[static_cast<std::size_t>(self.updates - 1) % work.size()];
        platform_->setClock(platform_->clock() + spent);
        return &self;
    });
    // Frame 1 never sleeps; then 16 - previous work, nothing from 16 ms on.
    EXPECT_EQ(traceOps("sleep").front().substr(0, 2), "2 ");
    // Frames 2 to 6 follow the work 10, 16, 20, 0, 15: 16-10 = 6, then no sleep for 16 or 20, then
    // 16-0 = 16, then 16-15 = 1. A frame that needs no sleep leaves no sleep line.
    EXPECT_EQ(sleeps(), (std::vector<int>{6, 16, 1}));
}

TEST_F(frameLoopTest, clockWrapDoesNotSleepThatFrame) {
    // The clock starts 20 below the top of 31 bits. Each update adds 15 and masks, so the second
    // step carries the clock past 0x7FFFFFFF back near zero.
    platform_->setClock(0x7FFFFFFF - 20);
    platform_->setFrameLimit(4);
    run([&](scriptedScene& self) -> fwSequence* {
        platform_->setClock(static_cast<int>((static_cast<unsigned>(platform_->clock()) + 15U) & 0x7FFFFFFFU));
        return &self;
    });
    // Frame 2 sleeps 1 ms; frame 3 sees the clock wrapped (elapsed negative) and does not sleep.
    const auto slept = traceOps("sleep");
    ASSERT_EQ(slept.size(), 2U);
    EXPECT_EQ(slept[0], "2 sleep 1");
    EXPECT_EQ(slept[1], "4 sleep 1");
}

// The first scene's callback never calls showMouseCursor, so the only showCursor in frame 1 is the
// destructor's marker. Finding it before present shows the old scene died within the hand-over
// frame. Both scenes share the destroyed counter.
TEST_F(frameLoopTest, handOverDestroysOldSceneBeforePresentAndClearsExitFlag) {
    int destroyed = 0;
    bool newSceneSawExit = true;
    platform_->setFrameLimit(3);
    run([&](scriptedScene& self) -> fwSequence* {
        if (self.updates == 1) {
            // The scene is made with new because update wraps the returned pointer in a unique_ptr
            // when it hands over.
            auto* next = new scriptedScene(
                [&](scriptedScene& second) -> fwSequence* {
                    newSceneSawExit = second.exitRequested;
                    return &second;
                },
                &destroyed);
            next->exitRequested = true;  // the loop must clear it
            return next;
        }
        return &self;
    }, &destroyed);
    EXPECT_FALSE(newSceneSawExit);
    EXPECT_EQ(destroyed, 2);  // the first at the hand-over, the second at shut-down
    const auto frame1 = opsOfFrame(1);
    const auto destroyedAt = std::find(frame1.begin(), frame1.end(), "showCursor");
    const auto presentAt = std::find(frame1.begin(), frame1.end(), "present");
    ASSERT_NE(destroyedAt, frame1.end());
    EXPECT_LT(destroyedAt, presentAt);
}

// No frame limit is set, so the exit request alone ends the loop. Frame 3 is still presented, and
// frame 4 presents nothing.
TEST_F(frameLoopTest, exitRequestPresentsThatFrameThenEndsWithoutUpdate) {
    int updates = 0;
    EXPECT_EQ(run([&](scriptedScene& self) -> fwSequence* {
                  updates = self.updates;
                  if (self.updates == 3) self.exitRequested = true;
                  return &self;
              }),
              0);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(opsOfFrame(3).back(), "present");
    const auto frame4 = opsOfFrame(4);
    EXPECT_EQ(std::count(frame4.begin(), frame4.end(), "present"), 0);
}

TEST_F(frameLoopTest, windowCloseEndsBeforeTheNextUpdateAndDestroysTheScene) {
    std::multimap<int, inputEvent> script;
    inputEvent close;
    close.what = inputEvent::type::close;
    // The close event arrives in frame 3, when messages are processed and before that frame's
    // update, so only two updates run.
    script.emplace(3, close);
    platform_->setScript(script);
    int destroyed = 0;
    int updates = 0;
    EXPECT_EQ(run([&](scriptedScene& self) -> fwSequence* {
                  updates = self.updates;
                  return &self;
              }, &destroyed),
              0);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(destroyed, 1);
    // Trace lines are "frame op ...", so the text after the first space is the op name; shutDown
    // must be the last op.
    EXPECT_EQ(platform_->trace().back().substr(platform_->trace().back().find(' ') + 1), "shutDown");
}

// The second update throws. The player sees only the fixed Japanese box, the detail goes to
// standard error, the scene is still destroyed and the exit status is 1.
TEST_F(frameLoopTest, fatalErrorShowsFixedBoxAndExitsWithOne) {
    int destroyed = 0;
    testing::internal::CaptureStderr();
    const int status = run([](scriptedScene& self) -> fwSequence* {
        if (self.updates == 2) throw fatalError("data/text/map_3を rでオープンできませんでした。");
        return &self;
    }, &destroyed);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(platform_->lastMessageCaption(), "終了");
    EXPECT_EQ(platform_->lastMessageText(), "エラーが発生しました\n再インストールをしてください。");
    EXPECT_NE(errors.find("data/text/map_3"), std::string::npos);  // the detail reaches standard error
    EXPECT_EQ(destroyed, 1);
    // The failing frame is not presented.
    const auto frame2 = opsOfFrame(2);
    EXPECT_EQ(std::count(frame2.begin(), frame2.end(), "present"), 0);
}

// A title given to runGame replaces only the window title; the error box still follows the
// edition, as the third case shows. The title is traced as hex bytes in frame 0, before the first
// frame runs.
TEST_F(frameLoopTest, eachEditionNamesTheWindowAndTellsTheFatalErrorInItsLanguage) {
    struct editionCase {
        language edition;
        const char* asked;  // the program's own title; empty: the game's
        const char* title;
        const char* caption;
        const char* text;
    };
    const editionCase cases[] = {
        {language::japanese, "", "すすめ！コモレビ", "終了", "エラーが発生しました\n再インストールをしてください。"},
        {language::english, "", "Susume! Komorebi", "Error", "Something went wrong.\nPlease reinstall the game."},
        {language::japanese, "Susume! Komorebi stage editor", "Susume! Komorebi stage editor", "終了",
         "エラーが発生しました\n再インストールをしてください。"},
    };
    for (const editionCase& c : cases) {
        headlessPlatform::options options;
        options.render = false;
        options.trace = true;
        // A fresh traced platform for each case keeps the previous case's message box and trace
        // from leaking into this one.
        platform_ = std::make_unique<headlessPlatform>(options);
        testing::internal::CaptureStderr();
        const int status = runGame(
            *platform_,
            [] {
                return std::make_unique<scriptedScene>(
                    [](scriptedScene&) -> fwSequence* { throw fatalError("data/text/map_3"); }, nullptr);
            },
            {}, c.edition, c.asked);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_EQ(platform_->lastMessageCaption(), c.caption);
        EXPECT_EQ(platform_->lastMessageText(), c.text);
        EXPECT_NE(errors.find("data/text/map_3"), std::string::npos);  // the detail is the same in both
        const auto titles = traceOps("setWindowTitle");
        ASSERT_FALSE(titles.empty());
        EXPECT_EQ(titles.back(), "0 setWindowTitle " + hexBytes(c.title));
    }
}

// Whatever escapes a scene ends the game the same way as a fatal error.
TEST_F(frameLoopTest, everyOtherErrorTakesTheFatalPath) {
    struct thrower {
        const char* name;
        std::function<void()> raise;
        const char* detail;
    };
    const thrower cases[] = {
        {"library exception", [] { throw std::out_of_range("vector index 7"); }, "komorebi: vector index 7\n"},
        {"fatal error", [] { throw fatalError("data/text/map_2: short row"); },
         "komorebi: data/text/map_2: short row\n"},
        {"anything else", [] { throw 42; }, "komorebi: unknown error\n"},
    };
    for (const thrower& each : cases) {
        SCOPED_TRACE(each.name);
        headlessPlatform::options opts;
        opts.render = false;
        opts.trace = true;
        platform_ = std::make_unique<headlessPlatform>(opts);
        int destroyed = 0;
        testing::internal::CaptureStderr();
        const int status = run([&](scriptedScene& self) -> fwSequence* {
            if (self.updates == 1) each.raise();
            return &self;
        }, &destroyed);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_EQ(errors, each.detail);
        EXPECT_EQ(platform_->lastMessageCaption(), "終了");
        EXPECT_EQ(platform_->lastMessageText(), "エラーが発生しました\n再インストールをしてください。");
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(platform_->trace().back().substr(platform_->trace().back().find(' ') + 1), "shutDown");
    }
}

// Even when the throw happens during the first update, the current scene is destroyed exactly once
// and the status is still 1.
TEST_F(frameLoopTest, fatalErrorWhileBuildingNextSceneKeepsOldSceneCurrent) {
    int destroyed = 0;
    testing::internal::CaptureStderr();
    const int status = run([&](scriptedScene& self) -> fwSequence* {
        if (self.updates == 1) throw fatalError("broken next scene");
        return &self;
    }, &destroyed);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(destroyed, 1);
}

class failingStartPlatform : public headlessPlatform {
public:
    explicit failingStartPlatform(startProblem why) : why_(why) {}
    // The base start-up still runs, but the result reports failure, with the cause given by
    // whyNotStarted.
    int initialise() override {
        headlessPlatform::initialise();
        return -1;
    }
    startProblem whyNotStarted() override { return why_; }

private:
    startProblem why_;
};

// A failed start never calls the scene factory. Its cause goes to standard error in the edition's
// language, pure ASCII for English, and no message box is shown.
TEST(frameLoopStartUp, aFailedStartNamesItsCauseInTheEditionsLanguageAndStops) {
    struct startCase {
        startProblem why;
        language edition;
        const char* saying;  // a part of what the player reads
    };
    const startCase cases[] = {
        {startProblem::noDisplay, language::english, "No display is available"},
        {startProblem::noDisplay, language::japanese, "画面がありません"},
        {startProblem::noSound, language::english, "No sound device"},
        {startProblem::noSound, language::japanese, "音を出す装置がありません"},
        {startProblem::noWindow, language::english, "window could not be opened"},
        {startProblem::noRenderer, language::japanese, "描くことができませんでした"},
        {startProblem::unknown, language::english, "could not open its window or its sound"},
    };
    for (const startCase& c : cases) {
        SCOPED_TRACE(c.saying);
        failingStartPlatform target(c.why);
        testing::internal::CaptureStderr();
        bool made = false;
        const int status = runGame(
            target,
            [&]() -> std::unique_ptr<fwSequence> {
                made = true;
                return nullptr;
            },
            {}, c.edition);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_FALSE(made);
        EXPECT_NE(errors.find(c.saying), std::string::npos) << errors;
        // Nothing about reinstalling, nor about a game kit this build does not use.
        for (const char* never : {"reinstall", "再インストール", "DxLib"}) EXPECT_EQ(errors.find(never), std::string::npos) << errors;
        if (c.edition == language::english) {
            // Not a Japanese line under an English locale.
            EXPECT_TRUE(std::all_of(errors.begin(), errors.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
                << errors;
        }
        EXPECT_TRUE(target.lastMessageText().empty());  // there is no window to show it in
        // This clears the global platform so it does not refer to target once the loop iteration
        // ends and target is gone.
        setPlatform(nullptr);
    }
}

}  // namespace
}  // namespace komorebi
