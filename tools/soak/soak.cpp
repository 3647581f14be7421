// SPDX-License-Identifier: MIT
// komorebi-soak: the whole program on the headless backend for a million
// frames or more of random mouse and space input, made up frame by frame
// from a fixed seed. Play-throughs alternate between a solver, which replays
// replays/stageN.replay whenever a stage starts afresh, and chaos: random
// blocks, pauses, failures, game overs and continues. The title's end item
// and the pause's quit are never chosen. Fails on a fatal error, a scene
// never reached, or resident memory grown by more than 5 % since the first
// play-through started (compared at the same point of the last play-through,
// and at the end; counted from when both stage musics have been decoded, as
// the game keeps them).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/frameLoop.h"
#include "game/stageInPlay.h"
#include "platform/headless/headlessPlatform.h"
#include "play/gameMainSequence.h"
#include "replay.h"
#include "resource/stageList.h"
#include "scene/ending.h"
#include "scene/title.h"
#include "scene/tmLogo.h"

namespace {

namespace fs = std::filesystem;
using namespace komorebi;

// The soak plays the main game only.
const int stageCount = stages::count();

struct options {
    std::string root = ".";
    std::string replays;  // default: ROOT/replays
    long long frames = 1000000;
    unsigned seed = 20240601;
};

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class driver {
public:
    driver(headlessPlatform& platform, unsigned seed) : platform_(platform), random_(seed) {}

    // Known solutions, by stage, for the stages whose files they were recorded on.
    void loadSolutions(const std::string& root, const std::string& dir) {
        for (int n = 0; n < stageCount; ++n) {
            const fs::path path = fs::path(dir) / (std::string("stage") + std::to_string(n) + ".replay");
            if (!fs::exists(path)) continue;
            const std::string script = readWhole(path);
            sim::replayHeader header;
            std::string digest;
            std::string problem;
            if (!sim::parseReplayHeader(script, header, problem) || !sim::stageDigest(root, n, digest, problem)) {
                std::printf("soak: %s: %s; not used\n", path.c_str(), problem.c_str());
                continue;
            }
            try {
                if (header.stage != n || header.digest != digest) {
                    std::printf("soak: %s no longer fits its stage; not used\n", path.c_str());
                    continue;
                }
                solutions_[n] = parseInputScript(script);
            } catch (const std::exception& problem) {
                std::printf("soak: %s: %s; not used\n", path.c_str(), problem.what());
            }
        }
    }
    bool solvesEveryStage() const { return static_cast<int>(solutions_.size()) == stageCount; }
    std::string unsolvedStages() const {
        std::string list;
        for (int n = 0; n < stageCount; ++n) {
            if (solutions_.count(n) != 0) continue;
            if (!list.empty()) list += ' ';
            list += std::to_string(n);
        }
        return list;
    }

    // Called after every presented frame: counts it and sets the input of the next one.
    void afterFrame(const fwSequence* scene) {
        const int frame = platform_.frame();
        const std::string where = place(scene);
        ++framesIn[where];
        if (where != last_) {
            ++entries[last_ + " -> " + where];
            entered(where, scene);
            last_ = where;
            sinceEntry_ = 0;
        }
        ++sinceEntry_;
        // Memory is compared at the same point of every play-through: its 1000th gameplay frame.
        // The baseline waits until every music has played (both stages', the game over's; the title's comes
        // first), since the game keeps them decoded.
        if (where == "gameplay") {
            const int stage = dynamic_cast<const gameMainSequence*>(scene)->context().stageNumber;
            (stages::forestOf(stage) == stages::forest::second ? tenseMusicPlayed_ : calmMusicPlayed_) = true;
        }
        if (where == "gameOver") gameOverMusicPlayed_ = true;
        if (where == "gameplay" && ++gameplayFrames_ == 1000) {
            lastPlayRss = residentKb();
            if (firstPlayRss == 0) firstPlayRss = lastPlayRss;
            if (baselineRss == 0 && calmMusicPlayed_ && tenseMusicPlayed_ && gameOverMusicPlayed_) baselineRss = lastPlayRss;
            maxPlayRss = std::max(maxPlayRss, lastPlayRss);
        }

        // Input set here is what frame + 1 sees.
        releasedNow_ = false;
        if (releaseAt_ >= 0 && releaseAt_ <= frame + 1) {
            buttons_ = 0;
            releaseAt_ = -1;
            releasedNow_ = true;
        }
        if (spaceUpAt_ >= 0 && spaceUpAt_ <= frame + 1) {
            space_ = false;
            spaceUpAt_ = -1;
        }
        if (where == "logo") logo();
        else if (where == "title") titleScreen();
        else if (where == "opening") clickNowAndThen(10, 40, 0, 480);
        else if (where == "gameplay") gameplay(frame);
        else if (where == "pause") pauseScreen();
        else if (where == "gameOver") gameOverScreen();
        else if (where == "ending") clickNowAndThen(20, 120, 0, 480);
        platform_.setMouse(mouseX_, mouseY_);
        platform_.setButtons(buttons_);
        platform_.setSpace(space_);
    }

    std::map<std::string, long long> framesIn;
    std::map<std::string, long long> entries;
    long firstPlayRss = 0;  // kB, at the 1000th gameplay frame of the first play-through
    long baselineRss = 0;   // the first such figure once every music has played
    long lastPlayRss = 0;   // the same for the last play-through that got so far
    long maxPlayRss = 0;
    int endings = 0;
    int solverRuns = 0;
    int chaosRuns = 0;
    int solvedStages = 0;

private:
    static std::string place(const fwSequence* scene) {
        if (const auto* play = dynamic_cast<const gameMainSequence*>(scene)) {
            switch (play->currentCode) {
                case codeOpening: return "opening";
                case codeGameMain: return "gameplay";
                case codePause: return "pause";
                case codeDead: return "dead";
                case codeGameOver: return "gameOver";
                default: return "play?";
            }
        }
        if (dynamic_cast<const ending*>(scene) != nullptr) return "ending";
        if (dynamic_cast<const title*>(scene) != nullptr) return "title";
        if (dynamic_cast<const tmLogo*>(scene) != nullptr) return "logo";
        return "none";
    }

    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    void wander(int top, int bottom) {
        mouseX_ = std::clamp(mouseX_ + between(-12, 12), 0, 639);
        mouseY_ = std::clamp(mouseY_ + between(-12, 12), top, bottom);
    }
    // Pressed in the next frame, released one to three frames later.
    // Never in the frame of a release: the game would not see the button go up.
    void click(int button) {
        if (releasedNow_) return;
        buttons_ = button;
        releaseAt_ = platform_.frame() + 1 + between(1, 3);
    }
    void clickNowAndThen(int low, int high, int top, int bottom) {
        wander(top, bottom);
        if (buttons_ == 0 && sinceEntry_ % between(low, high) == 0) click(mouseLeft);
    }

    void entered(const std::string& where, const fwSequence* scene) {
        buttons_ = 0;
        space_ = false;
        if (where == "opening") {
            gameplayFrames_ = 0;
            solver_ = chance(0.5);
            ++(solver_ ? solverRuns : chaosRuns);
        }
        if (where == "ending") ++endings;
        if (where == "title") titleWait_ = between(30, 400);
        if (where == "gameOver" || where == "pause") choiceWait_ = between(20, 200);
        if (where == "gameplay" && last_ != "pause") {
            const auto* play = dynamic_cast<const gameMainSequence*>(scene);
            const int stage = play->context().stageNumber;
            const bool fresh = play->context().play->checkpointX == 0;
            // Frame F of a stage replay is the stage's F-th gameplay frame.
            following_ = solver_ && fresh && solutions_.count(stage) != 0 ? &solutions_[stage] : nullptr;
            stageStart_ = platform_.frame();
            if (following_ != nullptr) {
                ++solvedStages;
                mouseX_ = 0;  // where a replay's recording started
                mouseY_ = 0;
            }
        }
        if (where == "gameplay" && last_ == "pause") following_ = nullptr;  // the replay's timing is gone
    }

    void logo() {
        wander(0, 479);
        if (buttons_ == 0 && chance(0.01)) click(chance(0.5) ? mouseLeft : mouseRight);
    }

    // Only ever holds the button over the start item.
    void titleScreen() {
        if (sinceEntry_ < titleWait_) {
            wander(0, 479);
            buttons_ = 0;
            return;
        }
        mouseX_ = between(255, 395);
        mouseY_ = between(295, 335);
        click(mouseLeft);
    }

    void gameplay(int frame) {
        if (following_ != nullptr) {
            const auto [first, last] = following_->equal_range(frame + 1 - stageStart_);
            for (auto it = first; it != last; ++it) {
                const inputEvent& event = it->second;
                switch (event.what) {
                    case inputEvent::type::mouse: mouseX_ = event.x; mouseY_ = event.y; break;
                    case inputEvent::type::press: buttons_ |= event.button; break;
                    case inputEvent::type::release: buttons_ &= ~event.button; break;
                    case inputEvent::type::keyDown: if (event.key == keySpace) space_ = true; break;
                    case inputEvent::type::keyUp: if (event.key == keySpace) space_ = false; break;
                    case inputEvent::type::wheel: break;  // the game reads no wheel
                    case inputEvent::type::close: break;  // the soak closes nothing
                    // Replays are followed as played; the window stays the soak's own.
                    case inputEvent::type::focusLost:
                    case inputEvent::type::focusGained:
                    case inputEvent::type::minimise:
                    case inputEvent::type::restore: break;
                    // Replays hold no pad.
                    case inputEvent::type::padPress:
                    case inputEvent::type::padRelease:
                    case inputEvent::type::padStick: break;
                }
            }
            releaseAt_ = -1;
            spaceUpAt_ = -1;
            return;
        }
        wander(0, 479);
        if (buttons_ == 0 && !space_ && chance(0.02)) {
            mouseX_ = between(0, 639);
            mouseY_ = between(0, 479);
            click(chance(0.6) ? mouseLeft : mouseRight);
        } else if (buttons_ == 0 && !space_ && chance(0.001)) {
            // Paused with no button down, away from the pause's quit button.
            space_ = true;
            spaceUpAt_ = frame + 1 + between(1, 15);
            mouseY_ = between(0, 200);
        }
    }

    void pauseScreen() {
        wander(0, 350);  // the quit button starts at 365
        if (buttons_ != 0 || sinceEntry_ < choiceWait_) return;
        const bool toTitle = chance(0.15);
        mouseX_ = between(250, 390);
        mouseY_ = toTitle ? between(300, 340) : between(230, 270);
        click(mouseLeft);
    }

    void gameOverScreen() {
        wander(0, 479);
        if (buttons_ != 0 || sinceEntry_ < choiceWait_ || sinceEntry_ % 50 != 0) return;
        mouseX_ = between(225, 415);
        mouseY_ = chance(0.7) ? between(230, 270) : between(300, 340);
        click(mouseLeft);
    }

    headlessPlatform& platform_;
    std::mt19937 random_;
    std::map<int, std::multimap<int, inputEvent>> solutions_;
    const std::multimap<int, inputEvent>* following_ = nullptr;
    std::string last_ = "none";
    long long sinceEntry_ = 0;
    long long gameplayFrames_ = 0;
    int stageStart_ = 0;
    int titleWait_ = 0;
    int choiceWait_ = 0;
    int mouseX_ = 320;
    int mouseY_ = 240;
    int buttons_ = 0;
    bool space_ = false;
    int releaseAt_ = -1;
    int spaceUpAt_ = -1;
    bool releasedNow_ = false;
    bool calmMusicPlayed_ = false;
    bool tenseMusicPlayed_ = false;
    bool gameOverMusicPlayed_ = false;
    bool solver_ = false;
};

[[noreturn]] void usage(const std::string& problem) {
    std::fprintf(stderr,
                 "komorebi-soak: %s\nusage: komorebi-soak [--root DIR] [--frames N] [--seed S] [--replays DIR]\n",
                 problem.c_str());
    std::exit(2);
}

options parse(int argc, char** argv) {
    options result;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) usage(arg + " needs a value");
        const std::string value = argv[++i];
        try {
            if (arg == "--root") result.root = value;
            else if (arg == "--replays") result.replays = value;
            else if (arg == "--frames") result.frames = std::stoll(value);
            else if (arg == "--seed") result.seed = static_cast<unsigned>(std::stoul(value));
            else usage("unknown option " + arg);
        } catch (const std::exception&) {
            usage(arg + " needs a number");
        }
    }
    if (result.frames < 1 || result.frames > 2000000000LL) usage("--frames out of range");
    result.root = fs::absolute(result.root).string();
    if (result.replays.empty()) result.replays = (fs::path(result.root) / "replays").string();
    result.replays = fs::absolute(result.replays).string();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const options opts = parse(argc, argv);
    if (!fs::is_directory(fs::path(opts.root) / "data")) usage("no data folder in " + opts.root);
    fs::current_path(opts.root);

    headlessPlatform::options platformOptions;
    platformOptions.render = false;
    platformOptions.trace = false;
    headlessPlatform platform(platformOptions);
    platform.setFrameLimit(static_cast<int>(opts.frames));
    driver soak(platform, opts.seed);
    soak.loadSolutions(opts.root, opts.replays);

    std::printf("soak: %lld frames, seed %u, solutions for every stage: %s\n", opts.frames, opts.seed,
                soak.solvesEveryStage() ? "yes" : (std::string("no (missing ") + soak.unsolvedStages() + ")").c_str());
    const long startRss = residentKb();
    int restarts = 0;
    int status = 0;
    // The title's end item and the pause's quit end the program; the soak
    // never picks them, but should one happen the program starts again.
    while (true) {
        status = runGame(platform, {}, [&soak](const fwSequence* scene) { soak.afterFrame(scene); });
        if (status != 0 || platform.frame() > opts.frames) break;
        ++restarts;
        std::printf("soak: the program ended at frame %d; starting it again\n", platform.frame());
    }
    const long endRss = residentKb();

    std::printf("soak: frames run %d, program restarts %d, exit status %d\n", platform.frame() - 1, restarts, status);
    std::printf("soak: frames per scene:\n");
    for (const auto& [where, frames] : soak.framesIn) std::printf("  %-9s %10lld\n", where.c_str(), frames);
    std::printf("soak: scene changes:\n");
    for (const auto& [change, count] : soak.entries) std::printf("  %-22s %8lld\n", change.c_str(), count);
    std::printf("soak: play-throughs: %d solver, %d chaos; stages started on a known solution: %d; endings: %d\n",
                soak.solverRuns, soak.chaosRuns, soak.solvedStages, soak.endings);
    if (soak.baselineRss == 0) soak.baselineRss = soak.firstPlayRss;
    std::printf("soak: resident memory: %ld kB at start; at the 1000th gameplay frame of a play-through: "
                "%ld kB the first time, %ld kB once every music had played (the baseline), %ld kB the last time, "
                "%ld kB at most; %ld kB at the end\n",
                startRss, soak.firstPlayRss, soak.baselineRss, soak.lastPlayRss, soak.maxPlayRss, endRss);

    std::vector<std::string> failures;
    if (status != 0) failures.push_back(std::string("the program ended with a fatal error (exit ") + std::to_string(status) + ")");
    for (const char* where : {"logo", "title", "opening", "gameplay", "pause", "dead", "gameOver", "ending"}) {
        if (soak.framesIn.count(where) != 0) continue;
        if (std::string(where) == "ending" && !soak.solvesEveryStage()) {
            std::printf("soak: NOTE the ending was not reached: no usable solution for stage(s) %s\n",
                        soak.unsolvedStages().c_str());
            continue;
        }
        failures.push_back(std::string("never reached: ") + where);
    }
    if (soak.entries.count("gameOver -> dead") == 0) failures.push_back("never continued after a game over");
    if (soak.entries.count("gameOver -> title") + soak.entries.count("pause -> title") == 0)
        failures.push_back("never went back from a play-through to the title");
    if (soak.firstPlayRss == 0) {
        failures.push_back("no play-through ran 1000 frames: no memory baseline");
    } else {
        for (const long later : {soak.lastPlayRss, endRss}) {
            if (later * 100 > soak.baselineRss * 105) {
                failures.push_back(std::string("resident memory grew by more than 5 % (") + std::to_string(soak.baselineRss) +
                                   " -> " + std::to_string(later) + " kB)");
            }
        }
    }
    for (const auto& failure : failures) std::printf("soak: FAILED: %s\n", failure.c_str());
    std::printf("soak: %s\n", failures.empty() ? "PASSED" : "FAILED");
    return failures.empty() ? 0 : 1;
}
