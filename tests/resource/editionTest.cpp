// SPDX-License-Identifier: MIT
// Which file each edition reads: the English overlay names only what differs.
#include "resource/edition.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "resource/imageTable.h"
#include "testSupport.h"

namespace komorebi {
namespace {

// Fixture with the title picture in both editions, an end picture only in data/, and a message box
// whose English path is taken by a folder.
class editionTest : public test::worldTest {
protected:
    void SetUp() override {
        worldTest::SetUp();
        // Sizes are written into each file so they match the entries registered below.
        test::writePng("data/graph/title/title.png", 500, 170);
        test::writePng("data/en/graph/title/title.png", 500, 170);
        test::writePng("data/graph/title/game_end.png", 150, 50);
        test::writePng("data/graph/etc/message_box.png", 640, 45);
        // A folder where a picture would be is no stand-in for it.
        std::filesystem::create_directories("data/en/graph/etc/message_box.png");
    }
};

// The English edition reads the overlay copy only where a file is there; a missing copy, a folder
// in its place, a file missing in both and a path outside data/ all give back the path as asked.
TEST_F(editionTest, eachEditionReadsItsOwnFileOrTheJapaneseOne) {
    struct lookupCase {
        language edition;
        const char* path;
        const char* read;
    };
    const lookupCase cases[] = {
        {language::japanese, "data/graph/title/title.png", "data/graph/title/title.png"},
        {language::english, "data/graph/title/title.png", "data/en/graph/title/title.png"},
        {language::english, "data/graph/title/game_end.png", "data/graph/title/game_end.png"},  // no English copy
        {language::english, "data/graph/etc/message_box.png", "data/graph/etc/message_box.png"},
        {language::english, "data/graph/title/absent.png", "data/graph/title/absent.png"},
        {language::english, "elsewhere/title.png", "elsewhere/title.png"},
    };
    // dataEdition(edition).path maps a data path to the file that edition reads.
    for (const lookupCase& c : cases)
        EXPECT_EQ(dataEdition(c.edition).path(c.path), c.read) << languageName(c.edition) << " " << c.path;
}

// The default edition is Japanese and returns the data path unchanged although an English copy
// exists.
TEST_F(editionTest, theJapaneseEditionNeverLooksAtTheOverlay) {
    // Even a file the overlay has is read from data/ itself.
    EXPECT_EQ(dataEdition().which(), language::japanese);
    EXPECT_EQ(dataEdition().path("data/graph/title/title.png"), "data/graph/title/title.png");
}

// overlayPath puts "en/" after a leading "data/" and returns empty for anything not under that
// folder, including a name that only begins with "data".
TEST(editionOverlay, mirrorsTheDataFolder) {
    EXPECT_EQ(overlayPath("data/graph/title/title.png"), "data/en/graph/title/title.png");
    EXPECT_EQ(overlayPath("data/text/opening"), "data/en/text/opening");
    EXPECT_EQ(overlayPath("datafile"), "");
    EXPECT_EQ(overlayPath("graph/title.png"), "");
}

// The same two entries are registered once per edition, each table loading its files and drawing
// both pictures.
TEST_F(editionTest, picturesAreRegisteredFromTheEditionsFiles) {
    static constexpr pictureEntry pictures[] = {
        {"TitleGraph", "data/graph/title", "title.png", 500, 170, 0, 0},
        {"EndGraph", "data/graph/title", "game_end.png", 150, 50, 0, 0},
    };
    for (const language edition : {language::japanese, language::english}) {
        imageTable table;
        registerPictures(table, pictures, dataEdition(edition));
        int counter = 0;
        drawImage(table, "TitleGraph", counter, 320.0F, 240.0F, false);
        drawImage(table, "EndGraph", counter, 320.0F, 240.0F, false);
    }
    // Japanese title and end first, then the English title with the end picture from data/.
    EXPECT_EQ(traceOps("loadImage"),
              (std::vector<std::string>{"0 loadImage data/graph/title/title.png", "0 loadImage data/graph/title/game_end.png",
                                        "0 loadImage data/en/graph/title/title.png",
                                        "0 loadImage data/graph/title/game_end.png"}));
    const auto draws = traceOps("drawRegion");
    ASSERT_EQ(draws.size(), 4U);
    // The third draw is the English title centred on 320,240: 320 − 500 / 2 = 70 and 240 − 170 / 2
    // = 155.
    EXPECT_EQ(draws[2], "0 drawRegion data/en/graph/title/title.png 70 155 0 0 500 170 1 0");
}

}  // namespace
}  // namespace komorebi
