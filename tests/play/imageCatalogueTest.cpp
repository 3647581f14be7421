// SPDX-License-Identifier: MIT
#include "play/imageCatalogue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/fatalError.h"
#include "resource/pictureList.h"
#include "playWorld.h"

namespace komorebi::test {
namespace {

class imageCatalogueTest : public playWorld {};

// Every row of the play-through's list is loaded, once and in the list's order
// (a scene draws by key, so a row left out or loaded twice shows only in play).
TEST_F(imageCatalogueTest, loadsEveryRowOfThePlayThroughListInOrder) {
    imageTable table;
    registerGamePlayImages(table);
    // The notices and the evening pictures come after the pictures the play-through has always loaded.
    std::vector<pictureEntry> rows(gamePlayPictures().begin(), gamePlayPictures().end());
    rows.insert(rows.end(), playNoticePictures().begin(), playNoticePictures().end());
    rows.insert(rows.end(), eveningPictures().begin(), eveningPictures().end());
    EXPECT_EQ(table.size(), rows.size());
    const auto loads = traceOps("loadImage");
    ASSERT_EQ(loads.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].key);
        // "FRAME loadImage PATH HANDLE": the path is the third word.
        std::istringstream words(loads[i]);
        std::string frame, op, path;
        words >> frame >> op >> path;
        EXPECT_EQ(path, picturePath(rows[i]));
        EXPECT_EQ(table.count(rows[i].key), 1U);
    }
    releaseImages(table);
}

// An animation's every frame falls on a cell inside its strip, and a still
// picture's counter never moves: what the rows say, drawn as they say.
TEST_F(imageCatalogueTest, everyAnimationFrameFallsOnACellOfItsStrip) {
    imageTable table;
    registerGamePlayImages(table);
    std::vector<pictureEntry> rows(gamePlayPictures().begin(), gamePlayPictures().end());
    rows.insert(rows.end(), playNoticePictures().begin(), playNoticePictures().end());
    rows.insert(rows.end(), eveningPictures().begin(), eveningPictures().end());
    for (const pictureEntry& row : rows) {
        SCOPED_TRACE(row.key);
        const imageEntry& entry = table.at(row.key);
        if (row.maxFrame == 0) {
            int counter = 5;
            EXPECT_FALSE(drawImage(table, row.key, counter, 100.0F, 100.0F, false));
            EXPECT_EQ(counter, 5);
            continue;
        }
        EXPECT_EQ(entry.cellWidth * entry.cellCount, row.width);
        EXPECT_GT(entry.framesPerCell, 0);
        EXPECT_EQ((row.maxFrame - 1) / entry.framesPerCell, entry.cellCount - 1) << "the last frame shows the last cell";
        // Played to the end, the counter stops on the last frame and says so.
        int counter = 0;
        bool done = false;
        for (int frame = 0; frame < row.maxFrame && !done; ++frame)
            done = drawImage(table, row.key, counter, 100.0F, 100.0F, false);
        EXPECT_TRUE(done);
        EXPECT_EQ(counter, row.maxFrame - 1);
    }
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
