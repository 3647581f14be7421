// SPDX-License-Identifier: MIT
#include "platform/screenFit.h"

#include <gtest/gtest.h>

namespace komorebi {
namespace {

TEST(screenFit, thePictureInWindowsOfCommonSizes) {
    struct fitCase {
        int width;
        int height;
        scaleMode mode;
        pixelRect expected;
        bool whole;
    };
    const fitCase cases[] = {
        {640, 480, scaleMode::whole, {0, 0, 640, 480}, true},
        {640, 480, scaleMode::fit, {0, 0, 640, 480}, false},
        {1280, 720, scaleMode::whole, {320, 120, 640, 480}, true},  // the island the fit mode is for
        {1280, 720, scaleMode::fit, {160, 0, 960, 720}, false},
        {1920, 1080, scaleMode::whole, {320, 60, 1280, 960}, true},
        {1920, 1080, scaleMode::fit, {240, 0, 1440, 1080}, false},
        {800, 600, scaleMode::whole, {80, 60, 640, 480}, true},
        {800, 600, scaleMode::fit, {0, 0, 800, 600}, false},
        {2560, 1440, scaleMode::whole, {320, 0, 1920, 1440}, true},
        {1024, 1280, scaleMode::fit, {0, 256, 1024, 768}, false},  // taller than wide: bars above and below
        {320, 240, scaleMode::whole, {0, 0, 320, 240}, false},      // smaller than the picture: fitted, not cut
        {0, 0, scaleMode::fit, {0, 0, 0, 0}, false},
    };
    for (const fitCase& c : cases) {
        EXPECT_EQ(pictureRect(c.width, c.height, c.mode), c.expected) << c.width << "x" << c.height;
        EXPECT_EQ(drawnWhole(c.width, c.height, c.mode), c.whole) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace komorebi
