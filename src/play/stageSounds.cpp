// SPDX-License-Identifier: MIT
#include "play/stageSounds.h"

#include <bitset>
#include <cstddef>

#include "game/cell.h"

namespace komorebi {

namespace {

// A rock that sets off again within this many frames of its last roll (it
// dropped a ledge, or wobbles on an edge) is not heard again.
constexpr int rockQuietFrames = 30;
// Two footsteps a walk cycle on a speed tile, and never closer than this.
constexpr int walkCycleFrames = 60;
constexpr int stepFrames = 12;

// Where each object of the list as it was stands in the list now, or -1 for
// those the frame took away. The frame takes away only what has left the
// view on the left (gimmicks up to the first one beyond its right edge);
// nothing else moves in the lists, and new blocks come at the end.
std::vector<int> whereNow(const std::vector<stageObject>& was, int viewLeft, int viewRight, bool gimmicks) {
    std::vector<int> now(was.size(), -1);
    int next = 0;
    bool rest = false;
    for (std::size_t i = 0; i < was.size(); ++i) {
        const stageObject& object = was[i];
        if (!rest && object.right < static_cast<float>(viewLeft)) continue;
        if (gimmicks && static_cast<float>(viewRight) < object.left) rest = true;
        now[i] = next++;
    }
    return now;
}

bool falling(const stageObject& object) { return object.state == objectState::falling; }

soundCue dropOf(const stageObject& block) {
    return block.look == objectLook::triangle ? soundCue::dropRamp : soundCue::dropSquare;
}

soundCue landingOf(const stageObject& block) {
    return block.look == objectLook::triangle ? soundCue::landRamp : soundCue::landSquare;
}

soundCue failureOf(heroAnim pose) {
    switch (pose) {
        case heroAnim::bump:
            return soundCue::failBump;
        case heroAnim::crush:
        case heroAnim::collision:
            return soundCue::failCrush;
        case heroAnim::fall:
            return soundCue::failTrip;
        case heroAnim::trapReaction:
            return soundCue::trapSprings;
        default:  // she left the bottom of the screen
            return soundCue::failFall;
    }
}

// The cell under her back edge, where the rules look for her ground.
bool groundCell(const stageGrid& grid, const player& her, int& column, int& row, cell& code) {
    row = cellOf(her.bottom);
    column = cellOf(her.left);
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= grid.size()) return false;
    const auto& cells = grid[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) >= cells.size()) return false;
    code = cellCode(cells[static_cast<std::size_t>(column)]);
    return true;
}

bool onSpeedTile(const player& her) { return !her.falling && !her.failing && her.walkSpeed > 0.5F; }

}  // namespace

void stageSounds::before(const stageInPlay& play, const frameInput& input) {
    was_.her = play.her;
    was_.placed = play.objects.placedObjects;
    was_.gimmicks = play.objects.gimmicks;
    was_.viewLeft = play.viewLeft;
    was_.viewRight = play.viewRight;
    was_.clicked = input.releasedLeft || input.releasedRight;
    // A stage (re)started since: nothing is remembered of the last try.
    if (rockRolled_.size() != was_.gimmicks.size()) rockRolled_.assign(was_.gimmicks.size(), -rockQuietFrames);
}

std::vector<soundCue> stageSounds::after(const stageInPlay& play) {
    ++frame_;
    constexpr std::size_t cueCount = static_cast<std::size_t>(soundCue::menuChoose) + 1;
    std::bitset<cueCount> heard;
    const auto hear = [&heard](soundCue cue) { heard.set(static_cast<std::size_t>(cue)); };
    const player& her = play.her;
    const frameOutcome& outcome = play.outcome();

    // Blocks: let go, refused, come to rest.
    const std::vector<stageObject>& placed = play.objects.placedObjects;
    const std::vector<int> placedNow = whereNow(was_.placed, was_.viewLeft, was_.viewRight, false);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < was_.placed.size(); ++i) {
        const int j = placedNow[i];
        if (j < 0 || static_cast<std::size_t>(j) >= placed.size()) continue;
        ++kept;
        if (falling(was_.placed[i]) && !falling(placed[static_cast<std::size_t>(j)]))
            hear(landingOf(placed[static_cast<std::size_t>(j)]));
    }
    for (std::size_t j = kept; j < placed.size(); ++j) {
        hear(dropOf(placed[j]));
        if (!falling(placed[j])) hear(landingOf(placed[j]));
    }
    if (was_.clicked && !was_.her.failing && static_cast<int>(was_.placed.size()) >= maxPlacedObjects)
        hear(soundCue::refused);

    // Gimmicks.
    const std::vector<stageObject>& gimmicks = play.objects.gimmicks;
    const std::vector<int> gimmicksNow = whereNow(was_.gimmicks, was_.viewLeft, was_.viewRight, true);
    std::vector<int> rolled(gimmicks.size(), -rockQuietFrames);
    for (std::size_t i = 0; i < was_.gimmicks.size(); ++i) {
        const int j = gimmicksNow[i];
        if (j < 0 || static_cast<std::size_t>(j) >= gimmicks.size()) continue;
        const stageObject& a = was_.gimmicks[i];
        const stageObject& b = gimmicks[static_cast<std::size_t>(j)];
        int& lastRolled = rolled[static_cast<std::size_t>(j)];
        lastRolled = i < rockRolled_.size() ? rockRolled_[i] : -rockQuietFrames;
        switch (b.kind) {
            case objectKind::switchKind:
                // Pressed while she fails, a switch changes nothing: it is not heard either.
                if (a.state != objectState::finished && b.state == objectState::finished && !outcome.failingFrame)
                    hear(soundCue::switchPressed);
                break;
            case objectKind::rock:
                if (b.state == objectState::rollingLeft) {
                    if (a.state != objectState::rollingLeft && frame_ - lastRolled >= rockQuietFrames)
                        hear(soundCue::rockRolls);
                    lastRolled = frame_;
                }
                break;
            case objectKind::meteo:
                if (a.state == objectState::resting && b.state == objectState::falling) hear(soundCue::meteorFalls);
                break;
            default:
                break;
        }
    }
    rockRolled_ = std::move(rolled);

    // Her.
    if (!was_.her.failing && her.failing) hear(failureOf(her.anim));
    if (outcome.checkpoint) hear(soundCue::centreSign);
    if (outcome.cleared) hear(soundCue::stageClear);
    int column = 0;
    int row = 0;
    cell code = cell::empty;
    if (her.falling && !her.failing && groundCell(play.grid, her, column, row, code) && code == cell::fakeGround1) {
        int wasColumn = -1;
        int wasRow = -1;
        cell wasCode = cell::empty;
        const bool sameCell = was_.her.falling && groundCell(play.grid, was_.her, wasColumn, wasRow, wasCode) &&
                              wasColumn == column && wasRow == row;
        if (!sameCell) hear(soundCue::groundGivesWay);
    }
    if (onSpeedTile(her)) {
        const bool footfall = her.animCounter % (walkCycleFrames / 2) == 0 || !onSpeedTile(was_.her);
        if (footfall && frame_ - lastStep_ >= stepFrames) {
            hear(soundCue::speedStep);
            lastStep_ = frame_;
        }
    }

    std::vector<soundCue> cues;
    for (std::size_t i = 0; i < cueCount; ++i) {
        if (heard.test(i)) cues.push_back(static_cast<soundCue>(i));
    }
    return cues;
}

}  // namespace komorebi
