// SPDX-License-Identifier: MIT
#include "play/failureCause.h"

#include "game/boxesOverlap.h"
#include "game/cell.h"

namespace komorebi {

namespace {

// A meteor counts only while it is not finished and its box overlaps hers. The first such meteor
// settles the answer.
bool touchesMeteor(const stageInPlay& play) {
    for (const stageObject& g : play.objects.gimmicks) {
        if (g.kind == objectKind::meteo && g.state != objectState::finished && boxesOverlap(play.her, g)) return true;
    }
    return false;
}

// The terrain wall she walks into is the cell at her centre height just ahead of her.
bool facesWall(const stageInPlay& play) {
    const player& her = play.her;
    // The row comes from her centre height and the column from her right edge, which picks the
    // cell just ahead of her front.
    const int row = cellOf(her.y);
    const int column = cellOf(her.right);
    // Negative coordinates are tested on the floats. Any position above, below or beside the grid
    // means no wall.
    if (her.y < 0.0F || row >= static_cast<int>(play.grid.size())) return false;
    const std::vector<std::int32_t>& cells = play.grid[static_cast<std::size_t>(row)];
    if (her.right < 0.0F || column >= static_cast<int>(cells.size())) return false;
    const cell code = cellCode(cells[static_cast<std::size_t>(column)]);
    // Only these three cell codes count as a wall; any other cell ahead means the bump came from
    // something else.
    return code == cell::ground1 || code == cell::ground2 || code == cell::speedUp;
}

}  // namespace

failureCause failureCauseOf(const stageInPlay& play) {
    // Her animation at the moment of failure picks the cause; only bump and crush look further at
    // what she touches.
    switch (play.her.anim) {
        case heroAnim::collision:
            return failureCause::rock;
        case heroAnim::fall:
            return failureCause::stone;
        case heroAnim::trapReaction:
            return failureCause::trap;
        case heroAnim::bump:
            // When she bumps, a wall ahead wins over a meteor. With neither present, the thing she
            // bumped is taken to be a block.
            if (facesWall(play)) return failureCause::wall;
            return touchesMeteor(play) ? failureCause::meteor : failureCause::block;
        case heroAnim::crush:
            return touchesMeteor(play) ? failureCause::meteor : failureCause::block;
        default:
            // She walked or fell off the bottom of the screen.
            return failureCause::fall;
    }
}

// Each cause maps to its own picture key, shared by the words image of the lives screen.
const char* causeWordsKey(failureCause cause) {
    switch (cause) {
        case failureCause::wall:
            return "causeWall";
        case failureCause::block:
            return "causeBlock";
        case failureCause::rock:
            return "causeRock";
        case failureCause::meteor:
            return "causeMeteor";
        case failureCause::stone:
            return "causeStone";
        case failureCause::trap:
            return "causeTrap";
        case failureCause::fall:
            return "causeFall";
    }
    // Reached only for a value outside the named enumerators, which falls back to the words for a
    // fall.
    return "causeFall";
}

}  // namespace komorebi
