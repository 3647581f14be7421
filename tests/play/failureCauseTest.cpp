// SPDX-License-Identifier: MIT
// What made her fail, read from the stage in play at the frame she starts
// failing: one small stage for each cause.
#include "play/failureCause.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/cell.h"

namespace komorebi::test {
namespace {

struct causeCase {
    const char* what;
    std::function<stageGrid()> stage;
    frameInput firstInput;  // the player's input on the first frame
    failureCause expected;
};

void put(stageGrid& grid, int column, int row, int code) {
    grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = code;
}

// 40 columns of ground on row 14 over earth, the start sign at (1, 13).
stageGrid groundStage() {
    stageGrid grid(16, std::vector<std::int32_t>(40, 0));
    put(grid, 1, 13, 5);
    for (int c = 0; c < 40; ++c) {
        put(grid, c, 14, 1);
        put(grid, c, 15, 2);
    }
    return grid;
}

stageGrid with(int column, int row, int code) {
    stageGrid grid = groundStage();
    put(grid, column, row, code);
    return grid;
}

frameInput clickAt(int column, int row) {
    frameInput input;
    input.mouseX = column * cellSize + cellSize / 2;
    input.mouseY = row * cellSize + cellSize / 2;
    input.releasedLeft = true;
    return input;
}

stageGrid withGap(int first, int last) {
    stageGrid grid = groundStage();
    for (int c = first; c <= last; ++c) {
        put(grid, c, 14, 0);
        put(grid, c, 15, 0);
    }
    return grid;
}

TEST(failureCauseTest, eachStageEndsWithItsCause) {
    const causeCase cases[] = {
        {"a wall of ground at her height", [] { return with(6, 13, 1); }, {}, failureCause::wall},
        {"a wall of earth", [] { return with(6, 13, 2); }, {}, failureCause::wall},
        {"a square dropped in her way", [] { return groundStage(); }, clickAt(6, 13), failureCause::block},
        {"a rock rolling at her", [] { return with(12, 13, 10); }, {}, failureCause::rock},
        {"a meteor over her way", [] { return with(6, 3, 9); }, {}, failureCause::meteor},
        {"a stone on the ground", [] { return with(6, 13, 11); }, {}, failureCause::stone},
        {"a trap on the ground", [] { return with(6, 13, 13); }, {}, failureCause::trap},
        {"a gap in the ground", [] { return withGap(5, 8); }, {}, failureCause::fall},
    };
    for (const causeCase& c : cases) {
        SCOPED_TRACE(c.what);
        stageInPlay play;
        play.start(c.stage(), {}, 3);
        bool failing = false;
        for (int frame = 0; frame < 3000 && !failing; ++frame) {
            play.step(frame == 0 ? c.firstInput : frameInput{});
            failing = play.her.failing;
        }
        ASSERT_TRUE(failing) << "she never failed";
        EXPECT_EQ(failureCauseOf(play), c.expected);
    }
}

// Every cause has its own words and its own picture.
TEST(failureCauseTest, everyCauseHasItsOwnWords) {
    std::vector<std::string> keys;
    for (int i = 0; i < failureCauseCount; ++i) {
        const std::string key = causeWordsKey(static_cast<failureCause>(i));
        for (const std::string& seen : keys) EXPECT_NE(key, seen);
        keys.push_back(key);
    }
}

}  // namespace
}  // namespace komorebi::test
