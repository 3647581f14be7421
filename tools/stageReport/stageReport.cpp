// SPDX-License-Identifier: MIT
// komorebi-stage-report: how a stage's recorded solution asks for the
// player's hands. For every stage of a pack it plays the stage's replay on the
// rules alone and measures when each click is due, the busiest moments of the
// opening, the walks between signs, how long each rock is seen before the last
// click that saves her from it, and the walk left after the last needed click.
// With limits it names every stage that breaks one and exits 1.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/files/fileCheck.h"
#include "platform/headless/headlessPlatform.h"
#include "replay.h"
#include "resource/stageList.h"
#include "solveCommand.h"
#include "solver/drill.h"
#include "solver/runEnd.h"
#include "solver/solver.h"

namespace {

namespace fs = std::filesystem;
using namespace komorebi;
using komorebi::sim::plannedClick;

constexpr int framesPerSecond = 60;
constexpr int screenW = 640;
constexpr int screenH = 480;
constexpr int maxStageFrames = 60'000;
// How far past its recorded frame a click is moved to find when it is due.
constexpr int deadlineSearch = 20 * framesPerSecond;
// Moved in strides first, then frame by frame back from the first failure.
constexpr int deadlineStride = 4;

double seconds(int frames) { return static_cast<double>(frames) / framesPerSecond; }

struct limits {
    std::optional<double> firstDeadline;  // seconds, at least
    std::optional<int> dueIn3s;           // clicks due in any 3 s of the first 10 s, at most
    std::optional<double> signStretch;    // seconds, at most
    std::optional<double> rockWarning;    // seconds, at least
    std::optional<double> endWalk;        // seconds, at most
};

// A run of the stage with a plan: clears, or where she begins to fail.
struct runResult {
    bool cleared = false;
    int endFrame = 0;
    heroAnim cause = heroAnim::walk;
    float x = 0.0F;
    float y = 0.0F;
    float rockX = -1.0F;  // the rock nearest her when she fails, if any
};

bool cellOnScreen(const stageInPlay& before, int column, int row) {
    const int left = cellSize * column - before.viewLeft;
    return left + cellSize > 0 && left < screenW && row >= 0 && row * cellSize < screenH;
}

class stagePlayer {
public:
    explicit stagePlayer(stageInPlay start) : start_(std::move(start)) {}

    // Plays the plan from the start until she clears the stage or begins to
    // fail. When `baseline` is given, a run whose state after some frame
    // past `divergedUntil` hashes as the baseline's did stops there: from an
    // equal state the stage plays out the same.
    runResult run(const std::vector<plannedClick>& plan, const std::vector<std::uint64_t>* baseline = nullptr,
                  int divergedUntil = 0, const stageInPlay* from = nullptr, int fromFrame = 1,
                  std::vector<std::uint64_t>* hashes = nullptr, std::vector<int>* checkpoints = nullptr,
                  std::vector<int>* viewRights = nullptr) const {
        stageInPlay state = from ? *from : start_;
        std::vector<plannedClick> ordered = plan;
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const plannedClick& a, const plannedClick& b) { return a.frame < b.frame; });
        std::size_t next = 0;
        while (next < ordered.size() && ordered[next].frame < fromFrame) ++next;
        runResult result;
        for (int frame = fromFrame; frame < maxStageFrames; ++frame) {
            frameInput input;
            if (next < ordered.size() && ordered[next].frame == frame) {
                const plannedClick& click = ordered[next];
                if (!cellOnScreen(state, click.column, click.row)) {
                    result.endFrame = frame;
                    result.cause = heroAnim::stand;  // the click cannot be made there
                    return result;
                }
                int mx = 0;
                int my = 0;
                input = sim::clickInputAt(state, click.column, click.row, click.ramp, mx, my);
                while (next < ordered.size() && ordered[next].frame == frame) ++next;
            }
            const frameOutcome step = state.step(input);
            if (hashes) hashes->push_back(state.hash());
            if (viewRights) viewRights->push_back(state.viewRight);
            if (checkpoints && step.checkpoint) checkpoints->push_back(frame);
            if (sim::runEndsAt(step, state, frame, result)) {
                if (result.cleared) return result;
                result.x = state.her.x;
                result.y = state.her.y;
                float best = 1e9F;
                for (const stageObject& object : state.objects.gimmicks) {
                    if (object.kind != objectKind::rock) continue;
                    const float distance = std::fabs(object.x - state.her.x);
                    if (distance < best) {
                        best = distance;
                        result.rockX = object.x;
                    }
                }
                return result;
            }
            if (baseline && frame > divergedUntil && static_cast<std::size_t>(frame) < baseline->size() &&
                (*baseline)[static_cast<std::size_t>(frame)] == state.hash()) {
                result.cleared = true;  // as the baseline from here
                result.endFrame = -1;
                return result;
            }
        }
        result.endFrame = maxStageFrames;
        return result;
    }

    // The state before `frame` of the plan's run (its clicks before it made).
    stageInPlay before(const std::vector<plannedClick>& plan, int frame) const {
        stageInPlay state = start_;
        for (int f = 1; f < frame; ++f) {
            frameInput input;
            for (const plannedClick& click : plan) {
                if (click.frame != f) continue;
                int mx = 0;
                int my = 0;
                input = sim::clickInputAt(state, click.column, click.row, click.ramp, mx, my);
                break;
            }
            state.step(input);
        }
        return state;
    }

    const stageInPlay& start() const { return start_; }

private:
    stageInPlay start_;
};

// The clicks of a replay as cells: the pointer's position at the release,
// through the view of the frame before it, as the game aims.
std::vector<plannedClick> clicksOfReplay(const stageInPlay& start, const std::string& script) {
    const std::multimap<int, inputEvent> events = parseInputScript(script);
    std::vector<plannedClick> clicks;
    stageInPlay state = start;
    int mouseX = 0;
    int mouseY = 0;
    auto event = events.begin();
    const int last = sim::lastInputFrame(script);
    for (int frame = 1; frame <= last; ++frame) {
        frameInput input;
        for (; event != events.end() && event->first <= frame; ++event) {
            if (event->first < frame) continue;
            const inputEvent& e = event->second;
            if (e.what == inputEvent::type::mouse) {
                mouseX = e.x;
                mouseY = e.y;
            } else if (e.what == inputEvent::type::release) {
                if (e.button == mouseLeft) input.releasedLeft = true;
                if (e.button == mouseRight) input.releasedRight = true;
            }
        }
        if (input.releasedLeft || input.releasedRight) {
            const int fx = std::min(mouseX, screenW - 1);
            const int fy = std::min(mouseY, screenH - 1);
            plannedClick click;
            click.frame = frame;
            click.column = (state.viewLeft + fx) / cellSize;
            click.row = fy / cellSize;
            click.ramp = !input.releasedLeft;
            clicks.push_back(click);
        }
        input.mouseX = mouseX;
        input.mouseY = mouseY;
        state.step(input);
        if (state.her.failing) break;
    }
    return clicks;
}

struct clickFigures {
    plannedClick click;
    int due = 0;        // the last frame it can be made, the others as they are
    bool capped = false;  // still fine deadlineSearch frames later
    heroAnim failCause = heroAnim::walk;  // how she fails when it comes later
    float rockX = -1.0F;  // where the rock was that runs into her without it, or when it comes later
    bool needed = true;
};

struct rockFigures {
    int column = 0;
    int row = 0;
    int shown = -1;      // first frame it is in view (it starts rolling)
    int lastSave = -1;   // the due frame of the last click that saves her from it
    int click = -1;
};

struct stageFigures {
    int stage = 0;
    std::string problem;
    int clear = 0;
    std::vector<clickFigures> clicks;
    std::vector<int> signs;
    std::vector<rockFigures> rocks;
    int firstDue = -1, firstDueClick = -1;
    int densest = 0, densestFrom = 0;
    int stretch = 0, stretchFrom = 0, stretchTo = 0;
    int endWalk = 0, lastDue = 0;
};

stageFigures measure(int stage, const stageInPlay& start, const std::string& script) {
    stageFigures figures;
    figures.stage = stage;
    const stagePlayer player(start);
    std::vector<plannedClick> plan = clicksOfReplay(start, script);
    std::vector<std::uint64_t> hashes(1, 0);  // hashes[f]: the state after frame f
    std::vector<int> viewRights(1, 0);
    const runResult base = player.run(plan, nullptr, 0, nullptr, 1, &hashes, &figures.signs, &viewRights);
    if (!base.cleared) {
        figures.problem = "the replay does not clear the stage (she fails at frame " + std::to_string(base.endFrame) + ")";
        return figures;
    }
    figures.clear = base.endFrame;

    for (std::size_t i = 0; i < plan.size(); ++i) {
        clickFigures c;
        c.click = plan[i];
        // Needed: without it she does not clear the stage.
        std::vector<plannedClick> without = plan;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
        const runResult withoutIt = player.run(without, &hashes, plan[i].frame + 1);
        c.needed = !withoutIt.cleared;
        if (c.needed && withoutIt.cause == heroAnim::collision) c.rockX = withoutIt.rockX;
        // Due: moved later, a frame at a time, until she fails.
        const stageInPlay from = player.before(plan, plan[i].frame);
        // A frame another click takes cannot be tried: it passes as its neighbours do.
        auto taken = [&](int at) {
            for (std::size_t j = 0; j < plan.size(); ++j) {
                if (j != i && plan[j].frame == at) return true;
            }
            return false;
        };
        auto laterRun = [&](int at) {
            if (taken(at)) {
                runResult skipped;
                skipped.cleared = true;
                return skipped;
            }
            std::vector<plannedClick> moved = plan;
            moved[i].frame = at;
            return player.run(moved, &hashes, at + 1, &from, plan[i].frame);
        };
        int good = plan[i].frame;
        std::optional<runResult> failure;
        int at = plan[i].frame + deadlineStride;
        for (; at <= plan[i].frame + deadlineSearch; at += deadlineStride) {
            const runResult r = laterRun(at);
            if (!r.cleared) {
                failure = r;
                break;
            }
            good = at;
        }
        if (failure) {
            for (int f = good + 1; f < at; ++f) {
                const runResult r = laterRun(f);
                if (!r.cleared) {
                    failure = r;
                    break;
                }
                good = f;
            }
            c.failCause = failure->cause;
            if (failure->cause == heroAnim::collision) c.rockX = failure->rockX;
        } else {
            c.capped = true;
        }
        c.due = good;
        figures.clicks.push_back(c);
    }

    // The first deadline and the densest 3 s of the first 10 s, by due frames.
    std::vector<int> due;
    for (std::size_t i = 0; i < figures.clicks.size(); ++i) {
        const clickFigures& c = figures.clicks[i];
        if (!c.needed) continue;
        if (figures.firstDue < 0 || c.due < figures.firstDue) {
            figures.firstDue = c.due;
            figures.firstDueClick = static_cast<int>(i);
        }
        if (c.due <= 10 * framesPerSecond) due.push_back(c.due);
    }
    std::sort(due.begin(), due.end());
    for (std::size_t a = 0; a < due.size(); ++a) {
        std::size_t b = a;
        while (b < due.size() && due[b] < due[a] + 3 * framesPerSecond) ++b;
        const int n = static_cast<int>(b - a);
        if (n > figures.densest) {
            figures.densest = n;
            figures.densestFrom = due[a];
        }
    }

    // Walks between the start, the signs she passes and the goal.
    std::vector<int> marks{0};
    marks.insert(marks.end(), figures.signs.begin(), figures.signs.end());
    marks.push_back(figures.clear);
    for (std::size_t k = 1; k < marks.size(); ++k) {
        if (marks[k] - marks[k - 1] > figures.stretch) {
            figures.stretch = marks[k] - marks[k - 1];
            figures.stretchFrom = marks[k - 1];
            figures.stretchTo = marks[k];
        }
    }

    // The end walk: from when the last needed click is due to the clear.
    for (const clickFigures& c : figures.clicks) {
        if (c.needed) figures.lastDue = std::max(figures.lastDue, c.due);
    }
    figures.endWalk = figures.clear - figures.lastDue;

    // Rocks: when each comes into view, and the last click that keeps it off her.
    const stageGrid& grid = start.grid;
    for (std::size_t row = 0; row < grid.size(); ++row) {
        for (std::size_t column = 0; column < grid[row].size(); ++column) {
            if (grid[row][column] != static_cast<int>(cell::rock)) continue;
            rockFigures rock;
            rock.column = static_cast<int>(column);
            rock.row = static_cast<int>(row);
            for (std::size_t f = 1; f < viewRights.size(); ++f) {
                if (viewRights[f] >= rock.column * cellSize) {
                    rock.shown = static_cast<int>(f);
                    break;
                }
            }
            figures.rocks.push_back(rock);
        }
    }
    std::sort(figures.rocks.begin(), figures.rocks.end(),
              [](const rockFigures& a, const rockFigures& b) { return a.column < b.column; });
    for (std::size_t i = 0; i < figures.clicks.size(); ++i) {
        const clickFigures& c = figures.clicks[i];
        if (c.rockX < 0.0F) continue;
        // The rock that ran into her: the first whose start lies at or right of where it is.
        const int at = static_cast<int>(c.rockX) / cellSize;
        for (rockFigures& rock : figures.rocks) {
            if (rock.column < at) continue;
            if (c.due > rock.lastSave) {
                rock.lastSave = c.due;
                rock.click = static_cast<int>(i);
            }
            break;
        }
    }
    return figures;
}

bool printStage(const stageFigures& f, const limits& lim) {
    std::printf("stage %d\n", f.stage);
    if (!f.problem.empty()) {
        std::printf("  PROBLEM %s\n", f.problem.c_str());
        return false;
    }
    bool ok = true;
    auto breaks = [&](bool broken) {
        if (broken) ok = false;
        return broken ? "  OVER THE LIMIT" : "";
    };
    std::printf("  clear %.1f s, %zu clicks\n", seconds(f.clear), f.clicks.size());
    for (std::size_t i = 0; i < f.clicks.size(); ++i) {
        const clickFigures& c = f.clicks[i];
        std::printf("  click %zu %s %d %d at %.2f s, due %s%.2f s%s%s\n", i + 1, c.click.ramp ? "triangle" : "square",
                    c.click.column, c.click.row, seconds(c.click.frame), c.capped ? "after " : "", seconds(c.due),
                    c.capped ? "" : (std::string(" (later: ") + sim::heroAnimName(c.failCause) + ")").c_str(),
                    c.needed ? "" : " (not needed)");
    }
    std::printf("  first deadline: %.2f s (click %d)%s\n", seconds(f.firstDue), f.firstDueClick + 1,
                breaks(lim.firstDeadline && seconds(f.firstDue) < *lim.firstDeadline));
    std::printf("  densest 3 s of the first 10 s: %d clicks due from %.2f s%s\n", f.densest, seconds(f.densestFrom),
                breaks(lim.dueIn3s && f.densest > *lim.dueIn3s));
    std::printf("  longest walk between signs: %.1f s (%.1f s to %.1f s; signs passed at", seconds(f.stretch),
                seconds(f.stretchFrom), seconds(f.stretchTo));
    for (const int s : f.signs) std::printf(" %.1f s", seconds(s));
    std::printf(")%s\n", breaks(lim.signStretch && seconds(f.stretch) > *lim.signStretch));
    for (const rockFigures& r : f.rocks) {
        if (r.click < 0) {
            std::printf("  rock column %d row %d: in view at %.2f s; no click saves her from it\n", r.column, r.row,
                        seconds(r.shown));
            continue;
        }
        const double warning = seconds(r.lastSave - r.shown);
        std::printf("  rock column %d row %d: in view at %.2f s, last saving click %d due %.2f s: warning %.2f s%s\n",
                    r.column, r.row, seconds(r.shown), r.click + 1, seconds(r.lastSave), warning,
                    breaks(lim.rockWarning && warning < *lim.rockWarning));
    }
    std::printf("  end walk: %.1f s (the last needed click due at %.2f s)%s\n", seconds(f.endWalk), seconds(f.lastDue),
                breaks(lim.endWalk && seconds(f.endWalk) > *lim.endWalk));
    return ok;
}

const char* usageText =
    "usage: komorebi-stage-report [--root DIR] [--pack NAME] [--replays DIR] [--stages LIST]\n"
    "                             [--min-first-deadline S] [--max-due-in-3s N] [--max-sign-walk S]\n"
    "                             [--min-rock-warning S] [--max-end-walk S]\n"
    "  plays DIR/stageN.replay (default: replays/, replays/NAME/ for another pack) of every\n"
    "  stage (or of LIST, e.g. 0,2,5) on the rules alone and prints when each click is due,\n"
    "  the first deadline, the densest 3 s of the first 10 s, the longest walk between signs,\n"
    "  each rock's warning and the walk after the last needed click. Exit 1 when a stage\n"
    "  breaks a limit given, 2 on a usage or file error.\n";

[[noreturn]] void usage(const std::string& problem) {
    std::fprintf(stderr, "komorebi-stage-report: %s\n%s", problem.c_str(), usageText);
    std::exit(2);
}

double number(const std::string& option, const std::string& text) {
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == text.size() && value >= 0.0) return value;
    } catch (const std::exception&) {
    }
    usage(option + ": not a number: " + text);
}

}  // namespace

int main(int argc, char** argv) {
    std::string root = ".";
    std::string packName = "main";
    std::string replays;
    std::set<int> only;
    limits lim;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usageText, stdout);
            return 0;
        }
        if (i + 1 >= argc) usage("unknown option or missing value: " + arg);
        const std::string value = argv[++i];
        if (arg == "--root") root = value;
        else if (arg == "--pack") packName = value;
        else if (arg == "--replays") replays = value;
        else if (arg == "--stages") {
            std::size_t at = 0;
            while (at <= value.size()) {
                const std::size_t comma = std::min(value.find(',', at), value.size());
                only.insert(static_cast<int>(number(arg, value.substr(at, comma - at))));
                at = comma + 1;
            }
        } else if (arg == "--min-first-deadline") lim.firstDeadline = number(arg, value);
        else if (arg == "--max-due-in-3s") lim.dueIn3s = static_cast<int>(number(arg, value));
        else if (arg == "--max-sign-walk") lim.signStretch = number(arg, value);
        else if (arg == "--min-rock-warning") lim.rockWarning = number(arg, value);
        else if (arg == "--max-end-walk") lim.endWalk = number(arg, value);
        else usage("unknown option " + arg);
    }
    try {
        stages::usePack(stages::loadPack(root, packName));
    } catch (const std::exception& problem) {
        usage("--pack " + packName + ": " + problem.what());
    }
    const bool mainPack = stages::current().isMain();
    if (replays.empty()) replays = (fs::path(root) / "replays" / (mainPack ? "" : stages::current().id)).string();
    std::vector<int> broken;
    for (int stage = 0; stage < stages::count(); ++stage) {
        if (!only.empty() && only.count(stage) == 0) continue;
        const std::string path = (fs::path(replays) / ("stage" + std::to_string(stage) + ".replay")).string();
        std::string script;
        std::string problem;
        if (!readCheckedFile(path, scriptFileLimit, script, problem)) {
            std::fprintf(stderr, "komorebi-stage-report: cannot read %s: %s\n", path.c_str(), problem.c_str());
            return 2;
        }
        stageFigures figures;
        try {
            sim::replayHeader header;
            std::string digest;
            if (!sim::parseReplayHeader(script, header, problem) || !sim::stageDigest(root, stage, digest, problem)) {
                std::fprintf(stderr, "komorebi-stage-report: %s: %s\n", path.c_str(), problem.c_str());
                return 2;
            }
            if (header.stage != stage || header.pack != stages::current().id) {
                figures.stage = stage;
                figures.problem = path + " is not a replay of this stage";
            } else if (header.digest != digest) {
                figures.stage = stage;
                figures.problem = path + " was recorded on other stage files";
            } else {
                figures = measure(stage, sim::loadStageForSolving(root, stage), script);
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "komorebi-stage-report: %s: %s\n", path.c_str(), error.what());
            return 2;
        }
        if (!printStage(figures, lim)) broken.push_back(stage);
        std::fflush(stdout);
    }
    if (!broken.empty()) {
        std::printf("stages over a limit:");
        for (const int s : broken) std::printf(" %d", s);
        std::printf("\n");
        return 1;
    }
    return 0;
}
