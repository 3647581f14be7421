// SPDX-License-Identifier: MIT
// The stage select's small pictures: the threats in their forest's colours,
// standing out from what is behind them as they do in play.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "scene/stageSelect.h"

namespace komorebi {
namespace {

constexpr unsigned daySky = 0xA8D8F0;  // the card's picture box
constexpr unsigned dusk = 0x5A3B60;

double luminance(unsigned rgb) {
    double total = 0.0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        const double c = static_cast<double>((rgb >> (16 - 8 * i)) & 0xFFU) / 255.0;
        total += weights[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return total;
}

double contrast(unsigned a, unsigned b) {
    const double x = luminance(a) + 0.05;
    const double y = luminance(b) + 0.05;
    return x > y ? x / y : y / x;
}

TEST(miniPicture, theThreatsStandOutFromTheirForestsSky) {
    for (const cell code : {cell::stone, cell::rock, cell::switchCell, cell::trap}) {
        const unsigned day = miniColour(code, false);
        const unsigned evening = miniColour(code, true);
        EXPECT_GE(contrast(day, daySky), 3.0) << static_cast<int>(code);
        EXPECT_GE(contrast(evening, dusk), 3.0) << static_cast<int>(code);
        // Dark in the bright day, pale in the dark evening, as in play.
        EXPECT_LT(luminance(day), luminance(daySky)) << static_cast<int>(code);
        EXPECT_GT(luminance(evening), luminance(dusk)) << static_cast<int>(code);
    }
    // The terrain and the signs are the same in both forests.
    for (const cell code : {cell::empty, cell::ground1, cell::ground2, cell::fakeGround1, cell::signStart, cell::meteo})
        EXPECT_EQ(miniColour(code, false), miniColour(code, true)) << static_cast<int>(code);
}

TEST(miniPicture, anEveningStageHasTheDuskBehindItAndItsOwnColours) {
    stageGrid grid(2, std::vector<std::int32_t>(4, 0));
    grid[0][1] = static_cast<std::int32_t>(cell::stone);
    grid[1] = {1, 1, 1, 1};
    const std::vector<miniBox> day = miniPicture(grid, 40, 20, false);
    const std::vector<miniBox> evening = miniPicture(grid, 40, 20, true);
    ASSERT_EQ(day.size(), 2U);
    ASSERT_EQ(evening.size(), 3U);
    // The dusk first, over the whole picture, so everything else is drawn on it.
    EXPECT_EQ(evening[0].colour, dusk);
    EXPECT_EQ(evening[0].left, 0);
    EXPECT_EQ(evening[0].top, 0);
    EXPECT_EQ(evening[0].right, 40);
    EXPECT_EQ(evening[0].bottom, 20);
    // Then the same boxes, the stone in its evening colour.
    EXPECT_EQ(day[0].left, 10);
    EXPECT_EQ(day[0].right, 20);
    EXPECT_EQ(day[0].colour, miniColour(cell::stone, false));
    EXPECT_EQ(evening[1].left, 10);
    EXPECT_EQ(evening[1].right, 20);
    EXPECT_EQ(evening[1].colour, miniColour(cell::stone, true));
    EXPECT_EQ(evening[2].colour, day[1].colour);
    EXPECT_EQ(evening[2].right, 40);
    // Nothing to draw, no dusk either.
    EXPECT_TRUE(miniPicture(stageGrid{}, 40, 20, true).empty());
}

}  // namespace
}  // namespace komorebi
