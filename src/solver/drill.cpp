// SPDX-License-Identifier: MIT
#include "solver/drill.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/screen.h"
#include "solver/runEnd.h"

namespace komorebi::sim {

namespace {

// Rows 0 to 14 are on screen; a row below that is clamped to 14, so a fall off the bottom still
// places her in the bottom row.
constexpr int shownRows = 15;
// planScript moves the pointer clickMoveLead frames before a click, so the earliest click frame
// leaves that move at frame 1.
constexpr int firstClickFrame = clickMoveLead + 1;

// Where the stage leads from a state with no more clicks.
struct outcome {
    bool cleared = false;
    bool timedOut = false;
    int endFrame = 0;  // the frame she clears the stage or begins to fail
    float furthestX = 0.0F;
    // Her cell after the last frame stepped, with the row clamped to the last shown row.
    int column = 0, row = 0;
    // Set only for a failure, by runEndsAt; it stays walk on a clear or a time-out.
    heroAnim cause = heroAnim::walk;
};

// Better means: cleared, else further right, else later.
bool better(const outcome& a, const outcome& b) {
    // Strict order, so equal outcomes are never better than each other. Example: a clear at frame
    // 900 beats any failure; of two clears, the one at 800 wins; of two failures, x 410 beats x
    // 380, and at equal x a failure at frame 600 beats one at 550.
    if (a.cleared != b.cleared) return a.cleared;
    if (a.cleared) return a.endFrame < b.endFrame;
    if (a.furthestX != b.furthestX) return a.furthestX > b.furthestX;
    return a.endFrame > b.endFrame;
}

// One drill per call: the clock starts at construction and stepped_ counts every frame stepped by
// run and by go together.
class drill {
public:
    drill(const drillOptions& options, const std::function<bool()>& stop)
        : options_(options), stop_(stop), started_(std::chrono::steady_clock::now()) {}

    // The stop callback is asked first, then the wall time since construction is compared with
    // options_.seconds.
    bool outOfTime() const {
        if (stop_ && stop_()) return true;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count() >= options_.seconds;
    }

    // `state` is before frame `frame`.
    outcome run(stageInPlay state, int frame) {
        // Takes the state by value, so the caller's copy is not stepped. Example: frame 100 and
        // horizon 30000 stop at f 30101 with timedOut set.
        outcome result;
        const frameInput idle;
        result.furthestX = state.her.x;
        for (int f = frame;; ++f) {
            if (f - frame > options_.horizon) {
                result.timedOut = true;
                result.endFrame = f;
                break;
            }
            const frameOutcome step = state.step(idle);
            ++stepped_;
            result.furthestX = std::max(result.furthestX, state.her.x);
            if (runEndsAt(step, state, f, result)) break;
        }
        result.column = cellOf(state.her.x);
        result.row = std::min(cellOf(state.her.y), shownRows - 1);
        return result;
    }

    drillResult go(const stageInPlay& start) {
        drillResult result;
        stageInPlay base = start;  // before frame baseFrame
        // `base` is the state before frame 1, where every stage starts.
        int baseFrame = 1;
        int nextClick = firstClickFrame;
        outcome current = run(base, baseFrame);
        while (true) {
            // Copied each round, so a stuck or time-limit result reports the last failure she
            // could not get past.
            result.frames = current.endFrame;
            result.column = current.column;
            result.row = current.row;
            result.cause = current.cause;
            if (current.cleared) {
                result.verdict = drillVerdict::solved;
                break;
            }
            // A time-out gives no failure to react to, and maxClicks caps the plan.
            if (current.timedOut || static_cast<int>(result.plan.size()) >= options_.maxClicks) {
                result.verdict = drillVerdict::stuck;
                break;
            }
            // The click frames: the window before the failure, every stride-th.
            const int latest = current.endFrame;
            // Example: failure at 500, window 240, stride 12, nextClick 21: earliest is 260 and
            // the frames are 500, 488, down to 260; the duplicate 260 is removed by unique. With
            // earliest above latest nothing is tried, best stays empty and the drill is stuck.
            const int earliest = std::max(nextClick, latest - options_.window);
            std::vector<int> frames;
            for (int f = latest; f >= earliest; f -= options_.stride) frames.push_back(f);
            // Keeps the earliest frame even when the stride steps past it.
            if (earliest <= latest) frames.push_back(earliest);
            std::sort(frames.begin(), frames.end());
            frames.erase(std::unique(frames.begin(), frames.end()), frames.end());

            std::optional<outcome> best;
            plannedClick bestClick;
            std::optional<stageInPlay> bestAfter;
            // The frames are sorted, so one walker stepped forward serves all of them in a single
            // pass.
            stageInPlay walker = base;
            int at = baseFrame;
            const frameInput idle;
            for (const int frame : frames) {
                while (at < frame) {
                    walker.step(idle);
                    ++stepped_;
                    ++at;
                }
                // Checked once per click frame; an early return keeps the plan of the earlier
                // rounds.
                if (outOfTime()) {
                    result.verdict = drillVerdict::timeLimit;
                    result.framesStepped = stepped_;
                    return result;
                }
                const int herColumn = cellOf(walker.her.x);
                const int herRow = std::min(cellOf(walker.her.y), shownRows - 1);
                const int firstShown = walker.viewLeft / cellSize;
                const int lastShown = (walker.viewLeft + screenWidth - 1) / cellSize;
                const int columns = walker.grid.empty() ? 0 : static_cast<int>(walker.grid[0].size());
                // Around her then and around where she fails.
                const int fromColumn =
                    std::max(firstShown, std::min(herColumn, current.column) - options_.colsBack);
                const int toColumn =
                    std::min({lastShown, columns - 1, std::max(herColumn, current.column) + options_.colsAhead});
                const int fromRow = std::max(0, std::min(herRow, current.row) - options_.rowsUp);
                const int toRow = std::min(shownRows - 1, std::max(herRow, current.row) + options_.rowsDown);
                for (int column = fromColumn; column <= toColumn; ++column) {
                    // Rows under the top floor cell of a column all give the
                    // block that lands on it: the floor row stands for them.
                    int lastRow = toRow;
                    // The scan runs from the top; with no floor cell above toRow every row to
                    // toRow is tried. A floor above fromRow leaves the column with no row.
                    for (int row = 0; row <= toRow; ++row) {
                        if (isFloor(cellCode(walker.grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]))) {
                            lastRow = row;
                            break;
                        }
                    }
                    for (int row = fromRow; row <= lastRow; ++row) {
                        // false sends a left-button release, true a right-button one, through
                        // clickInputAt.
                        for (const bool ramp : {false, true}) {
                            stageInPlay tried = walker;
                            int mouseX = 0;
                            int mouseY = 0;
                            // The click is the input of frame `frame`, so `tried` is the state
                            // before frame + 1.
                            tried.step(clickInputAt(walker, column, row, ramp, mouseX, mouseY));
                            ++stepped_;
                            if (tried.her.failing) continue;
                            const outcome ahead = run(tried, frame + 1);
                            // Ties keep the first found: the earliest frame, then the lowest
                            // column, row and the non-ramp click.
                            if (!best || better(ahead, *best)) {
                                best = ahead;
                                bestClick = plannedClick{frame, column, row, ramp, mouseX, mouseY};
                                bestAfter = std::move(tried);
                            }
                        }
                    }
                }
            }
            // Only a strict gain is kept, so each round moves the outcome forward and the loop
            // ends.
            if (!best || !better(*best, current)) {
                result.verdict = drillVerdict::stuck;
                break;
            }
            result.plan.push_back(bestClick);
            base = std::move(*bestAfter);
            baseFrame = bestClick.frame + 1;
            // The next click waits at least minGap frames after this one.
            nextClick = bestClick.frame + options_.minGap;
            current = *best;
        }
        result.framesStepped = stepped_;
        return result;
    }

private:
    drillOptions options_;
    std::function<bool()> stop_;
    std::chrono::steady_clock::time_point started_;
    long long stepped_ = 0;
};

}  // namespace

// A new drill per call, so neither time nor counted frames carry over between stages.
drillResult drillStage(const stageInPlay& start, const drillOptions& options, const std::function<bool()>& stop) {
    drill d(options, stop);
    return d.go(start);
}

// Unknown values give "?".
const char* heroAnimName(heroAnim anim) {
    switch (anim) {
        case heroAnim::stand: return "stand";
        case heroAnim::walk: return "walk";
        case heroAnim::fall: return "tripped";
        case heroAnim::bump: return "bumped";
        case heroAnim::down: return "fell";
        case heroAnim::land: return "land";
        case heroAnim::crush: return "crushed";
        case heroAnim::crouch: return "crouch";
        case heroAnim::standup: return "standup";
        case heroAnim::trapReaction: return "trapped";
        case heroAnim::collision: return "run over";
    }
    return "?";
}

}  // namespace komorebi::sim
