// SPDX-License-Identifier: MIT
#include "play/imageCatalogue.h"

#include <gtest/gtest.h>

#include "platform/fatalError.h"
#include "playWorld.h"

namespace komorebi::test {
namespace {

class imageCatalogueTest : public playWorld {};

TEST_F(imageCatalogueTest, registersFiftyFourPicturesInTableOrder) {
    imageTable table;
    registerGamePlayImages(table);
    EXPECT_EQ(table.size(), 54U);
    const auto loads = traceOps("loadImage");
    ASSERT_EQ(loads.size(), 54U);
    const auto path = [&](std::size_t i) { return loads[i].substr(loads[i].find(' ') + 1 + 10); };
    EXPECT_EQ(path(0), "data/graph/title/game_start.png");
    EXPECT_EQ(path(18), "data/graph/gamaMain/player/stand.png");
    EXPECT_EQ(path(25), "data/graph/gamaMain/player/crouch.png");
    EXPECT_EQ(path(39), "data/graph/gamaMain/object/trap_work.png");
    for (int digit = 0; digit <= 9; ++digit) {
        EXPECT_EQ(path(40 + static_cast<std::size_t>(digit)),
                  "data/graph/gamaMain/etc/number" + std::to_string(digit) + ".png");
    }
    EXPECT_EQ(path(50), "data/graph/gamaMain/object/square.png");
    EXPECT_EQ(path(53), "data/graph/gamaMain/gameover/white_background.png");
    releaseImages(table);
}

TEST_F(imageCatalogueTest, animationsHaveThirtyTwoPixelCells) {
    imageTable table;
    registerGamePlayImages(table);
    struct animation {
        const char* key;
        int maxFrame;
        int cells;
        int framesPerCell;
    };
    const animation animations[] = {
        {"stand", 30, 3, 10},         {"walk", 60, 6, 10},      {"fall", 60, 6, 10}, {"bump", 30, 3, 10},
        {"down", 20, 2, 10},          {"land", 20, 2, 10},      {"crush", 12, 4, 3}, {"standup", 20, 2, 10},
        {"trap_reaction", 20, 2, 10}, {"collision", 30, 3, 10}, {"rock", 40, 4, 10}, {"trapAnim", 20, 2, 10},
    };
    int animated = 0;
    for (const auto& [key, entry] : table) {
        if (entry.maxFrame != 0) ++animated;
    }
    EXPECT_EQ(animated, 12);
    for (const animation& a : animations) {
        SCOPED_TRACE(a.key);
        const imageEntry& entry = table.at(a.key);
        EXPECT_EQ(entry.maxFrame, a.maxFrame);
        EXPECT_EQ(entry.cellCount, a.cells);
        EXPECT_EQ(entry.framesPerCell, a.framesPerCell);
        EXPECT_EQ(entry.cellWidth, 32);
        EXPECT_EQ(entry.height, 32);
    }
    // crouch sits among the animations but is a still picture.
    int counter = 5;
    EXPECT_EQ(table.at("crouch").maxFrame, 0);
    EXPECT_FALSE(drawImage(table, "crouch", counter, 100.0F, 100.0F, false));
    EXPECT_EQ(counter, 5);
    releaseImages(table);
}

TEST_F(imageCatalogueTest, theSettingsNotTheFileDecideTheSize) {
    writePng("data/graph/gamaMain/pause/pause.png", 10, 10);
    imageTable table;
    registerGamePlayImages(table);
    EXPECT_EQ(table.at("pauseLogo").cellWidth, 270);
    EXPECT_EQ(table.at("pauseLogo").height, 90);
    releaseImages(table);
}

TEST_F(imageCatalogueTest, aMissingPictureStopsAtItsRow) {
    std::filesystem::remove("data/graph/gamaMain/object/rock.png");
    imageTable table;
    try {
        registerGamePlayImages(table);
        FAIL() << "no error";
    } catch (const fatalError& message) {
        EXPECT_STREQ(message.what(), "画像読み込みエラー:data/graph/gamaMain/object/rock.pngを読み込めませんでした");
    }
    EXPECT_EQ(table.size(), 36U);
    EXPECT_EQ(table.count("meteo"), 0U);
    releaseImages(table);
}

}  // namespace
}  // namespace komorebi::test
