// SPDX-License-Identifier: MIT
// The practice hint's answer time on every shipped stage, from its start and
// from the middle of its replay (the replay's state at half its clear), with
// the hint's own budget (frames stepped and seconds), one search at a time.
//   komorebi-hint-bench [--root DIR] [--packs main,bonus] [--stages LIST]
//                       [--states N] [--seconds S] [--sign 0|1] [--past FRAMES] [--cancel N] [--follow 1]
// Prints a row per position: pack, stage, position (start or mid and the
// frame asked at), the answer (plan: the click and its frame; none: proved or
// out of budget), seconds and frames stepped; then the worst answer time of
// each pack and, with --cancel N, N searches cancelled 0.1 s in and the worst
// time from the cancel to the thread joined. --follow 1 plays each stage from
// its start by the hints alone (each click made as shown, then the next hint
// asked) and says whether they lead to the clear. Run it under `taskset -c 0`
// for one core. Not a timed test: figures for docs/performance.md.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/fileCheck.h"
#include "platform/input/inputScript.h"
#include "play/practiceHint.h"
#include "resource/stageList.h"
#include "solveCommand.h"

namespace {

using namespace komorebi;
namespace fs = std::filesystem;

struct position {
    std::string name;
    int frame = 0;  // frames played before the question
    stageInPlay play;
};

// The replay's clicks as the game reads them, frame after frame, up to its
// clear; the states at its start and at half of it.
std::vector<position> positionsOf(const stageInPlay& start, const std::string& script) {
    std::vector<position> out{{"start", 0, start}};
    const std::multimap<int, inputEvent> events = parseInputScript(script);
    std::vector<frameInput> inputs;
    stageInPlay state = start;
    int mouseX = 0;
    int mouseY = 0;
    bool cleared = false;
    for (int frame = 1; frame < 200'000 && !cleared && !state.her.failing; ++frame) {
        frameInput input;
        const auto [from, to] = events.equal_range(frame);
        for (auto e = from; e != to; ++e) {
            if (e->second.what == inputEvent::type::mouse) {
                mouseX = e->second.x;
                mouseY = e->second.y;
            } else if (e->second.what == inputEvent::type::release) {
                input.releasedLeft = input.releasedLeft || e->second.button == mouseLeft;
                input.releasedRight = input.releasedRight || e->second.button == mouseRight;
            }
        }
        input.mouseX = mouseX;
        input.mouseY = mouseY;
        inputs.push_back(input);
        cleared = state.step(input).cleared;
    }
    if (!cleared) return out;
    const int half = static_cast<int>(inputs.size()) / 2;
    stageInPlay mid = start;
    for (int f = 0; f < half; ++f) mid.step(inputs[static_cast<std::size_t>(f)]);
    out.push_back({"mid", half, mid});
    return out;
}

// From the start, every click made where and when the hint shows it, the
// next hint asked right after it.
void followHints(const std::string& packName, int stage, const stageInPlay& start, const hintBudget& budget) {
    stageInPlay play = start;
    practiceHint hint;
    int played = 0;
    int asks = 0;
    int earlier = 0;
    double total = 0.0;
    double worst = 0.0;
    const char* end = "stuck";
    while (asks < 100) {
        hint.ask(play, played, budget);
        ++asks;
        earlier += hint.fromEarlierPlan ? 1 : 0;
        total += hint.seconds;
        worst = std::max(worst, hint.seconds);
        if (hint.state() == practiceHint::status::noPlan) break;
        const bool click = hint.state() == practiceHint::status::planned;
        bool cleared = false;
        for (int frame = played + 1; !play.her.failing && !cleared && frame < played + 60'000; ++frame) {
            frameInput input;
            int x = 0;
            int y = 0;
            if (click && frame == hint.releaseAfter) input = sim::clickInputAt(play, hint.column, hint.row, hint.ramp, x, y);
            cleared = play.step(input).cleared;
            if (click && frame == hint.releaseAfter) {
                played = frame;
                break;
            }
        }
        if (cleared) end = "cleared";
        if (play.her.failing) end = "failed";
        if (cleared || play.her.failing || !click) break;
    }
    if (hint.state() == practiceHint::status::noPlan && hint.exhausted) end = "proved";
    std::printf("%-5s %2d follow: %-7s at %5d after %2d hints (%2d from the plan before), %6.2f s in all, worst %5.2f s\n",
                packName.c_str(), stage, end, played, asks, earlier, total, worst);
    std::fflush(stdout);
}

std::set<int> numbers(const std::string& list) {
    std::set<int> out;
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        out.insert(std::atoi(list.substr(at, comma - at).c_str()));
        at = comma + 1;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root = KOMOREBI_SOURCE_DIR;
    std::string packs = "main,bonus";
    std::set<int> only;
    hintBudget budget = hintBudgetInUse();
    budget.waitInFrame = true;
    int cancels = 0;
    bool follow = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const std::string value = argv[i + 1];
        if (arg == "--root") root = value;
        else if (arg == "--packs") packs = value;
        else if (arg == "--stages") only = numbers(value);
        else if (arg == "--states") budget.states = std::strtoull(value.c_str(), nullptr, 10);
        else if (arg == "--seconds") budget.seconds = std::atof(value.c_str());
        else if (arg == "--cancel") cancels = std::atoi(value.c_str());
        else if (arg == "--sign") budget.toSign = value != "0";
        else if (arg == "--past") budget.pastFailure = std::atoi(value.c_str());
        else if (arg == "--follow") follow = value != "0";
        else {
            std::fprintf(stderr, "komorebi-hint-bench: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    std::printf("budget: %llu frames stepped, %.1f s, %zu positions remembered; goal: %s, %d frames past the failure\n",
                static_cast<unsigned long long>(budget.states), budget.seconds, budget.remembered,
                budget.toSign ? "the next sign" : "the clear", budget.pastFailure);
    std::vector<position> cancelled;
    std::size_t at = 0;
    while (at < packs.size()) {
        const std::size_t comma = std::min(packs.find(',', at), packs.size());
        const std::string packName = packs.substr(at, comma - at);
        at = comma + 1;
        stages::usePack(stages::loadPack(root, packName));
        const fs::path replays = fs::path(root) / "replays" / (stages::current().isMain() ? "" : packName);
        double worst = 0.0;
        int planned = 0;
        int asked = 0;
        for (int stage = 0; stage < stages::count(); ++stage) {
            if (!only.empty() && only.count(stage) == 0) continue;
            const stageInPlay start = sim::loadStageForSolving(root, stage);
            std::string script;
            std::string problem;
            const std::string path = (replays / ("stage" + std::to_string(stage) + ".replay")).string();
            if (follow) {
                followHints(packName, stage, start, budget);
                continue;
            }
            std::vector<position> where{{"start", 0, start}};
            if (readCheckedFile(path, scriptFileLimit, script, problem)) where = positionsOf(start, script);
            for (const position& p : where) {
                practiceHint hint;
                hint.ask(p.play, p.frame, budget);
                ++asked;
                worst = std::max(worst, hint.seconds);
                const bool found = hint.state() == practiceHint::status::planned;
                planned += found ? 1 : 0;
                char answer[96];
                if (found) {
                    std::snprintf(answer, sizeof answer, "plan: %s %d,%d at %d", hint.ramp ? "ramp" : "square",
                                  hint.column, hint.row, hint.releaseAfter);
                } else if (hint.state() == practiceHint::status::noneNeeded) {
                    std::snprintf(answer, sizeof answer, "no click needed");
                } else {
                    std::snprintf(answer, sizeof answer, "none (%s)", hint.exhausted ? "proved" : "out of budget");
                }
                std::printf("%-5s %2d %-5s %5d  %-28s %6.2f s %9llu frames\n", packName.c_str(), stage, p.name.c_str(),
                            p.frame, answer, hint.seconds, static_cast<unsigned long long>(hint.statesUsed));
                std::fflush(stdout);
                if (static_cast<int>(cancelled.size()) < cancels) cancelled.push_back(p);
            }
        }
        std::printf("%s: %d of %d positions planned; worst answer %.2f s\n", packName.c_str(), planned, asked, worst);
    }
    if (cancels > 0) {
        // Cancelled while it searches: from the cancel to the thread joined.
        double worstMs = 0.0;
        hintBudget threaded = budget;
        threaded.waitInFrame = false;
        threaded.seconds = 60.0;
        threaded.states = 0;
        for (const position& p : cancelled) {
            practiceHint hint;
            hint.ask(p.play, p.frame, threaded);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const auto before = std::chrono::steady_clock::now();
            hint.reset();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
            worstMs = std::max(worstMs, ms);
        }
        std::printf("cancel: %zu searches, worst %.2f ms from the cancel to the thread joined\n", cancelled.size(),
                    worstMs);
    }
    return 0;
}
