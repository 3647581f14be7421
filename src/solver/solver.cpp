// SPDX-License-Identifier: MIT
#include "solver/solver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>

#include "platform/screen.h"
#include "solver/runEnd.h"

namespace komorebi::sim {

namespace {

using steadyClock = std::chrono::steady_clock;

constexpr int shownRows = 15;  // rows 0-14 are on screen
constexpr int firstClickFrame = clickMoveLead + 1;
constexpr int trailFrames = 120;  // her recent path, where the heuristic levels look for cells
constexpr int nearFailure = 100;  // frames: a failure this much sooner is still the same obstacle

// How widely a pass looks for clicks. The last level looks at every frame
// and every cell on screen: only it can prove that no plan exists.
struct level {
    int beamWidth;  // plans kept at each number of clicks (0: every plan, depth first)
    int window;     // frames before the failure where clicks are tried (0: all)
    int stride;     // every stride-th frame of the window, and the earliest one
    int colsBack;   // cells around her recent path (-1: every cell on screen)
    int colsAhead;
    int rowsUp;
    int rowsDown;
    int childrenKept;  // children of one plan kept at each number of clicks (0: any number)
    bool causeCounts;  // a new way of failing near the old place ranks higher
};

// The beams differ in what they keep, so that one of them suits each stage:
// the first keeps a few children of every plan and favours new ways of
// failing, the second keeps simply the plans that get furthest.
constexpr level levels[] = {
    {24, 240, 30, 1, 3, 3, 1, 4, true},
    {12, 240, 30, 1, 3, 3, 1, 0, false},
    {24, 720, 30, 2, 4, 5, 2, 4, true},
    {48, 1200, 10, -1, 0, 0, 0, 4, true},
    {0, 0, 1, -1, 0, 0, 0, 0, false},
};
constexpr int completeLevel = 4;

struct searchNode {
    stageInPlay state;  // before frame `frame`
    int frame = 1;
    int nextClick = firstClickFrame;  // the earliest frame of the next click
    int blocks = 0;
    std::vector<plannedClick> plan;
};

// Where the plan so far leads without another click.
struct probeResult {
    bool cleared = false;
    bool timedOut = false;
    int endFrame = 0;  // the frame she clears the stage or begins to fail
    heroAnim cause = heroAnim::walk;  // how she fails
    int minColumn = 0, maxColumn = 0, minRow = 0, maxRow = 0;  // her cells on her way there
    int firstFrame = 0;
    std::vector<int> viewLefts;  // the view's left edge at the start of each frame from firstFrame on
};

struct candidate {
    int frame = 0;
    int column = 0;
    int row = 0;
    bool ramp = false;
    const stageInPlay* before = nullptr;  // the stage at the start of that frame
};

// A candidate's outcome. Neither the stage after the click nor the view's
// path is kept: a wide level evaluates tens of thousands of candidates and
// keeps a few dozen, so the few kept are stepped and probed again (the rules
// are deterministic) and memory stays that of the snapshots.
struct evaluated {
    candidate click;
    bool standing = false;  // she is not failing after the click's frame
    probeResult probe;
};

class search {
public:
    search(const solverOptions& options, const std::function<bool()>& stop,
           const std::function<void(const solverProgress&)>& report)
        : options_(options), stop_(stop), report_(report), started_(steadyClock::now()) {
        progress_.bestBlocks = -1;
    }

    // One pass at a level with a block limit; true when a plan was found.
    bool run(const searchNode& root, int levelIndex, int maxBlocks) {
        level_ = levels[levelIndex];
        complete_ = levelIndex == completeLevel;
        maxBlocks_ = maxBlocks;
        visited_.clear();
        found_ = false;
        if (complete_) {
            dfs(root);
        } else {
            beam(root);
        }
        return found_;
    }

    bool outOfTime() {
        if (stop_ && stop_()) return true;
        if (options_.stateLimit != 0 && states_.load() >= options_.stateLimit) return true;
        return elapsed() >= options_.seconds;
    }
    double elapsed() const { return std::chrono::duration<double>(steadyClock::now() - started_).count(); }
    const std::vector<plannedClick>& plan() const { return plan_; }
    int planBlocks() const { return planBlocks_; }
    int planFrames() const { return planFrames_; }
    solverProgress progress() {
        progress_.states = states_.load();
        progress_.seconds = elapsed();
        return progress_;
    }

private:
    void tick() {
        const double now = elapsed();
        if (report_ && now - lastReport_ >= 1.0) {
            lastReport_ = now;
            report_(progress());
        }
    }

    // Steps the stage with no click until she clears it (or gets far enough) or begins to fail.
    probeResult probe(stageInPlay state, int frame) {
        probeResult result;
        const frameInput idle;
        std::uint64_t stepped = 0;
        int trailStart = frame;
        std::vector<std::pair<int, int>> trail;  // her cell, frame by frame, in a ring
        trail.resize(trailFrames);
        result.firstFrame = frame;
        for (int f = frame;; ++f) {
            // Counted as they go, so that the budget holds within a long run.
            const bool counted = stepped == 256;
            if (counted) {
                states_ += stepped;
                stepped = 0;
            }
            if (f - frame > options_.horizon || (counted && outOfTime())) {
                result.timedOut = true;
                result.endFrame = f;
                break;
            }
            result.viewLefts.push_back(state.viewLeft);
            const frameOutcome outcome = state.step(idle);
            ++stepped;
            trail[static_cast<std::size_t>(f % trailFrames)] = {cellOf(state.her.x), cellOf(state.her.y)};
            if (runEndsAt(outcome, state, f, result)) break;
            if ((options_.untilSign && outcome.checkpoint) || (options_.goalFrame > 0 && f >= options_.goalFrame)) {
                result.cleared = true;  // far enough: the plan's first click is all that is asked
                result.endFrame = f;
                break;
            }
        }
        states_ += stepped;
        const int first = std::max(trailStart, result.endFrame - trailFrames + 1);
        result.minColumn = result.minRow = std::numeric_limits<int>::max();
        result.maxColumn = result.maxRow = std::numeric_limits<int>::min();
        for (int f = first; f <= result.endFrame; ++f) {
            const auto [column, row] = trail[static_cast<std::size_t>(f % trailFrames)];
            result.minColumn = std::min(result.minColumn, column);
            result.maxColumn = std::max(result.maxColumn, column);
            // Off the bottom she is still where the ground was missing.
            const int shownRow = std::min(row, shownRows - 1);
            result.minRow = std::min(result.minRow, shownRow);
            result.maxRow = std::max(result.maxRow, shownRow);
        }
        return result;
    }

    // For each column, the first frame from `earliest` in which it is on screen.
    static std::vector<int> firstShownFrames(const probeResult& ahead, int earliest) {
        std::vector<int> first;
        for (std::size_t i = 0; i < ahead.viewLefts.size(); ++i) {
            const int frame = ahead.firstFrame + static_cast<int>(i);
            if (frame < earliest || frame > ahead.endFrame) continue;
            const int left = ahead.viewLefts[i];
            const int from = left / cellSize;
            const int to = (left + screenWidth - 1) / cellSize;
            if (first.size() <= static_cast<std::size_t>(to)) first.resize(static_cast<std::size_t>(to) + 1, -1);
            for (int column = from; column <= to; ++column) {
                int& slot = first[static_cast<std::size_t>(column)];
                if (slot < 0) slot = frame;
            }
        }
        return first;
    }

    // The click frames to try: the level's frames of the window before the
    // failure, and always the earliest allowed one.
    std::vector<int> clickFrames(int earliest, int latest) const {
        std::vector<int> frames;
        if (earliest > latest) return frames;
        const int from = level_.window == 0 ? earliest : std::max(earliest, latest - level_.window);
        for (int f = latest; f >= from; f -= level_.stride) frames.push_back(f);
        frames.push_back(earliest);
        std::sort(frames.begin(), frames.end());
        frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
        return frames;
    }

    // The cells worth a click in a frame: on screen, and (but at the wide
    // levels) near her path. In a column, rows below its top floor cell
    // all give the block that lands on that floor: only the floor row itself
    // stands for them.
    // A cell is tried in the window's frames, and in the first frame it is
    // on screen: a block laid early has landed by the time she comes.
    void addCells(const stageInPlay& at, int frame, const probeResult& towards, bool inWindow,
                  const std::vector<int>& firstShownFrame, std::vector<candidate>& out) const {
        const int firstShown = at.viewLeft / cellSize;
        const int lastShown = (at.viewLeft + screenWidth - 1) / cellSize;
        int fromColumn = firstShown;
        int toColumn = lastShown;
        int fromRow = 0;
        int toRow = shownRows - 1;
        if (level_.colsBack >= 0) {
            fromColumn = std::max(fromColumn, towards.minColumn - level_.colsBack);
            toColumn = std::min(toColumn, towards.maxColumn + level_.colsAhead);
            fromRow = std::max(fromRow, towards.minRow - level_.rowsUp);
            toRow = std::min(toRow, towards.maxRow + level_.rowsDown);
        }
        const int columns = at.grid.empty() ? 0 : static_cast<int>(at.grid[0].size());
        for (int column = fromColumn; column <= toColumn; ++column) {
            const bool firstShown = column < static_cast<int>(firstShownFrame.size()) &&
                                    firstShownFrame[static_cast<std::size_t>(column)] == frame;
            if (!inWindow && !firstShown) continue;
            int lastRow = toRow;
            for (int row = 0; row <= toRow && column < columns; ++row) {
                const auto& cells = at.grid[static_cast<std::size_t>(row)];
                if (column < static_cast<int>(cells.size()) &&
                    isFloor(cellCode(cells[static_cast<std::size_t>(column)]))) {
                    lastRow = row;
                    break;
                }
            }
            for (int row = fromRow; row <= lastRow; ++row) {
                for (const bool ramp : {false, true}) out.push_back(candidate{frame, column, row, ramp, &at});
            }
        }
    }

    // Remembers a state reached right after a click; false when it was
    // reached before with no more blocks.
    bool firstVisit(const stageInPlay& state, int blocks) {
        const std::uint64_t key = state.hash();
        const auto found = visited_.find(key);
        if (found != visited_.end()) {
            if (found->second <= blocks) return false;
            found->second = blocks;
            return true;
        }
        if (visited_.size() < options_.visitedCap) visited_.emplace(key, blocks);
        return true;
    }

    void record(const searchNode& node, const probeResult& result) {
        found_ = true;
        plan_ = node.plan;
        planBlocks_ = node.blocks;
        planFrames_ = result.endFrame;
        progress_.bestBlocks = node.blocks;
    }

    searchNode child(const searchNode& parent, const candidate& click, stageInPlay after) const {
        searchNode next;
        next.state = std::move(after);
        next.frame = click.frame + 1;
        next.nextClick = click.frame + options_.minGap;
        next.blocks = parent.blocks + 1;
        next.plan = parent.plan;
        plannedClick planned{click.frame, click.column, click.row, click.ramp, 0, 0};
        static_cast<void>(clickInputAt(*click.before, click.column, click.row, click.ramp, planned.mouseX,
                                     planned.mouseY));
        next.plan.push_back(planned);
        return next;
    }

    void dfs(const searchNode& node) {
        if (found_ || outOfTime()) return;
        ++progress_.nodes;
        tick();
        const probeResult ahead = probe(node.state, node.frame);
        progress_.depthFrames = std::max(progress_.depthFrames, ahead.endFrame);
        if (ahead.cleared) {
            record(node, ahead);
            return;
        }
        if (ahead.timedOut) return;
        if (maxBlocks_ >= 0 && node.blocks >= maxBlocks_) return;
        const int earliest = std::max({node.nextClick, node.frame, firstClickFrame});
        // She fails at endFrame whatever happens before `earliest`: a click
        // can only help from there to the frame she begins to fail.
        const std::vector<int> frames = clickFrames(earliest, ahead.endFrame);
        if (frames.empty()) return;
        const std::vector<std::unique_ptr<stageInPlay>> snapshots = snapshotsAt(node, frames);
        if (snapshots.size() < frames.size()) return;
        expandInOrder(node, frames, snapshots, ahead);
    }

    // The stage at the start of each click frame, stepped once; fewer when the budget ends first.
    std::vector<std::unique_ptr<stageInPlay>> snapshotsAt(const searchNode& node, const std::vector<int>& frames) {
        std::vector<std::unique_ptr<stageInPlay>> snapshots;
        stageInPlay running = node.state;
        int at = node.frame;
        const frameInput idle;
        int counted = at;
        for (const int f : frames) {
            while (at < f) {
                running.step(idle);
                ++at;
                if (at - counted == 256) {
                    states_ += 256;
                    counted = at;
                    if (outOfTime()) return snapshots;  // fewer than asked: the caller stops
                }
            }
            snapshots.push_back(std::make_unique<stageInPlay>(running));
        }
        states_ += static_cast<std::uint64_t>(at - counted);
        return snapshots;
    }

    // A plan at some number of clicks, with where it leads and how it ranks.
    struct beamEntry {
        searchNode node;
        probeResult ahead;
        int rank = 0;   // 0 clears the stage
        int score = 0;  // the further, the better
    };

    // Plans grow one click at a time; at each number of clicks only the few
    // that carry her furthest are kept.
    void beam(const searchNode& root) {
        std::vector<beamEntry> frontier;
        frontier.push_back(beamEntry{root, probe(root.state, root.frame), 0, 0});
        while (!frontier.empty() && !found_ && !outOfTime()) {
            std::vector<beamEntry> next;
            for (const beamEntry& entry : frontier) {
                ++progress_.nodes;
                tick();
                progress_.depthFrames = std::max(progress_.depthFrames, entry.ahead.endFrame);
                if (entry.ahead.cleared) {
                    record(entry.node, entry.ahead);
                    return;
                }
                if (entry.ahead.timedOut) continue;
                if (maxBlocks_ >= 0 && entry.node.blocks >= maxBlocks_) continue;
                if (!growPlan(entry.node, entry.ahead, next)) continue;
                if (outOfTime()) return;
            }
            keepWidest(next);
            frontier = std::move(next);
        }
    }

    // Adds to `next` the children of one plan worth keeping; false when no
    // click is left to try before she fails.
    bool growPlan(const searchNode& node, const probeResult& ahead, std::vector<beamEntry>& next) {
        const int earliest = std::max({node.nextClick, node.frame, firstClickFrame});
        const std::vector<int> window = clickFrames(earliest, ahead.endFrame);
        if (window.empty()) return false;
        const std::vector<int> firstShown = firstShownFrames(ahead, earliest);
        const std::vector<int> frames = framesToTry(window, firstShown);
        std::vector<bool> inWindow;
        for (const int f : frames) inWindow.push_back(std::binary_search(window.begin(), window.end(), f));
        // Kept while the children are made: their clicks point into them.
        const std::vector<std::unique_ptr<stageInPlay>> snapshots = snapshotsAt(node, frames);
        if (snapshots.size() < frames.size()) return true;
        std::vector<evaluated> results = evaluate(frames, inWindow, firstShown, snapshots, ahead);
        keepChildren(node, results, rankChildren(results, ahead), next);
        return true;
    }

    // The window's frames and each column's first frame on screen, in order, once each.
    static std::vector<int> framesToTry(const std::vector<int>& window, const std::vector<int>& firstShown) {
        std::vector<int> frames = window;
        for (const int f : firstShown) {
            if (f >= 0) frames.push_back(f);
        }
        std::sort(frames.begin(), frames.end());
        frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
        return frames;
    }

    // The clicks that leave her standing, best first. Each entry's node.frame
    // holds, for now, the index of its result.
    std::vector<beamEntry> rankChildren(const std::vector<evaluated>& results, const probeResult& ahead) const {
        std::vector<beamEntry> children;
        for (const evaluated& result : results) {
            if (!result.standing || result.probe.timedOut) continue;
            const probeResult& p = result.probe;
            // Progress is how far she gets; a click that changes how she fails
            // near where she failed counts a little more, as it may be the first
            // of a pair that gets her through (a bridge that lets a meteor reach her).
            const bool otherCause = p.cause != ahead.cause && p.endFrame >= ahead.endFrame - nearFailure;
            const int childRank = p.cleared ? 0 : 1;
            const int score = p.endFrame + (otherCause && level_.causeCounts ? nearFailure : 0);
            children.push_back(beamEntry{searchNode{}, p, childRank, score});
            children.back().node.frame = static_cast<int>(&result - results.data());
        }
        std::stable_sort(children.begin(), children.end(), [](const beamEntry& a, const beamEntry& b) {
            if (a.rank != b.rank) return a.rank < b.rank;
            return a.score > b.score;
        });
        return children;
    }

    // A few children of each plan, so that one plan's many small gains do
    // not crowd out every other plan; each is stepped again and remembered.
    void keepChildren(const searchNode& node, std::vector<evaluated>& results, std::vector<beamEntry> children,
                      std::vector<beamEntry>& next) {
        int kept = 0;
        std::vector<std::pair<int, heroAnim>> outcomes;  // kept children's (end, cause)
        for (beamEntry& c : children) {
            if (level_.childrenKept > 0 && kept == level_.childrenKept) break;
            // Children that end alike are mostly the same idea (a catcher a row
            // higher, a ramp for a square): one of them stands for the rest.
            if (level_.childrenKept > 0) {
                const std::pair<int, heroAnim> outcome{c.ahead.endFrame, c.ahead.cause};
                if (!c.ahead.cleared && std::find(outcomes.begin(), outcomes.end(), outcome) != outcomes.end())
                    continue;
                outcomes.push_back(outcome);
            }
            evaluated& result = results[static_cast<std::size_t>(c.node.frame)];
            stageInPlay after = stateAfter(result.click);
            if (!firstVisit(after, node.blocks + 1)) continue;
            c.ahead.viewLefts = probe(after, result.click.frame + 1).viewLefts;
            c.node = child(node, result.click, std::move(after));
            next.push_back(std::move(c));
            ++kept;
        }
    }

    // The next number of clicks keeps the level's width of plans, the best.
    void keepWidest(std::vector<beamEntry>& next) const {
        std::stable_sort(next.begin(), next.end(), [](const beamEntry& a, const beamEntry& b) {
            if (a.rank != b.rank) return a.rank < b.rank;
            if (a.score != b.score) return a.score > b.score;
            return a.node.blocks < b.node.blocks;
        });
        if (next.size() > static_cast<std::size_t>(level_.beamWidth)) {
            next.resize(static_cast<std::size_t>(level_.beamWidth));
        }
    }

    // The stage after a click's frame.
    static stageInPlay stateAfter(const candidate& click) {
        int mouseX = 0;
        int mouseY = 0;
        stageInPlay after = *click.before;
        after.step(clickInputAt(*click.before, click.column, click.row, click.ramp, mouseX, mouseY));
        return after;
    }

    // Every candidate stepped and probed, on every thread.
    std::vector<evaluated> evaluate(const std::vector<int>& frames, const std::vector<bool>& inWindow,
                                    const std::vector<int>& firstShown,
                                    const std::vector<std::unique_ptr<stageInPlay>>& snapshots,
                                    const probeResult& ahead) {
        std::vector<candidate> candidates;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (snapshots[i]->objects.placedObjects.size() >= static_cast<std::size_t>(maxPlacedObjects)) continue;
            addCells(*snapshots[i], frames[i], ahead, inWindow[i], firstShown, candidates);
        }
        std::vector<evaluated> results(candidates.size());
        std::atomic<std::size_t> next{0};
        auto work = [&]() {
            for (std::size_t i = next++; i < candidates.size(); i = next++) {
                if (outOfTime()) return;
                const candidate& click = candidates[i];
                const stageInPlay after = stateAfter(click);
                ++states_;
                results[i].click = click;
                if (after.her.failing) continue;
                results[i].probe = probe(after, click.frame + 1);
                // A frame's worth for every frame she walks, for every candidate: only the kept few need it,
                // and they probe again.
                std::vector<int>().swap(results[i].probe.viewLefts);
                results[i].standing = true;
            }
        };
        const int threads = std::max(1, options_.threads);
        std::vector<std::thread> helpers;
        for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
        work();
        for (std::thread& helper : helpers) helper.join();
        return results;
    }

    // Every candidate in frame order, one at a time: no choice is left out,
    // and little is held in memory.
    void expandInOrder(const searchNode& node, const std::vector<int>& frames,
                       const std::vector<std::unique_ptr<stageInPlay>>& snapshots, const probeResult& ahead) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (snapshots[i]->objects.placedObjects.size() >= static_cast<std::size_t>(maxPlacedObjects)) continue;
            std::vector<candidate> cells;
            addCells(*snapshots[i], frames[i], ahead, true, {}, cells);
            for (const candidate& click : cells) {
                if (found_ || outOfTime()) return;
                int mouseX = 0;
                int mouseY = 0;
                stageInPlay after = *click.before;
                after.step(clickInputAt(*click.before, click.column, click.row, click.ramp, mouseX, mouseY));
                ++states_;
                if (after.her.failing) continue;
                if (!firstVisit(after, node.blocks + 1)) continue;
                dfs(child(node, click, std::move(after)));
            }
        }
    }

    const solverOptions& options_;
    std::function<bool()> stop_;
    std::function<void(const solverProgress&)> report_;
    steadyClock::time_point started_;
    double lastReport_ = 0.0;
    level level_{};
    bool complete_ = false;
    int maxBlocks_ = -1;
    std::unordered_map<std::uint64_t, int> visited_;
    std::atomic<std::uint64_t> states_{0};
    solverProgress progress_;
    bool found_ = false;
    std::vector<plannedClick> plan_;
    int planBlocks_ = 0;
    int planFrames_ = 0;
};

enum class passResult { found, exhausted, outOfTime };

// The levels in turn until one finds a plan; only the complete level's end
// is a proof that none exists.
passResult searchAllLevels(search& s, const searchNode& root, int maxBlocks) {
    for (int l = 0; l <= completeLevel; ++l) {
        if (s.run(root, l, maxBlocks)) return passResult::found;
        if (s.outOfTime()) return passResult::outOfTime;
    }
    return passResult::exhausted;
}

}  // namespace

solverResult solveStage(const stageInPlay& start, const solverOptions& asked, const std::function<bool()>& stop,
                        const std::function<void(const solverProgress&)>& report) {
    solverOptions options = asked;
    // A sign she passes with no click is no goal: the plan must get her further.
    if (options.untilSign && playPlan(start, {}, options).reached) options.untilSign = false;
    if (options.pastFailure > 0) options.goalFrame = playPlan(start, {}, options).endFrame + options.pastFailure;
    search s(options, stop, report);
    searchNode root;
    root.state = start;
    solverResult result;
    const passResult first = searchAllLevels(s, root, options.maxBlocks);
    if (first != passResult::found) {
        result.verdict = first == passResult::exhausted ? solverVerdict::exhausted : solverVerdict::timeLimit;
        result.progress = s.progress();
        return result;
    }
    result.verdict = solverVerdict::solved;
    result.plan = s.plan();
    result.blocks = s.planBlocks();
    result.frames = s.planFrames();
    // Without a limit of its own, the search tightens: one block fewer each time.
    if (options.maxBlocks < 0) {
        while (result.blocks > 0) {
            const passResult fewer = searchAllLevels(s, root, result.blocks - 1);
            if (fewer == passResult::found) {
                result.plan = s.plan();
                result.blocks = s.planBlocks();
                result.frames = s.planFrames();
                continue;
            }
            result.minimumProved = fewer == passResult::exhausted;
            break;
        }
        if (result.blocks == 0) result.minimumProved = true;
    }
    if (options.dropNeedless) {
        result.plan = forAHand(start, result.plan, options);
        result.blocks = static_cast<int>(result.plan.size());
    }
    result.progress = s.progress();
    return result;
}

}  // namespace komorebi::sim
