// SPDX-License-Identifier: MIT
// The stage document alone: edits, undo and redo, the bounds, and saving.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "editor/stageDocument.h"
#include "game/cell.h"
#include "testSupport.h"

namespace komorebi {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes, CR line ends included, so saved output can be compared
// exactly. A file that cannot be opened reads as an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Both paths are relative, so they resolve inside the directory the worldTest fixture works in.
// Every test that opens or saves stage 0 goes through these two files.
const stagePlace stageZero{"data/text/map_0", "data/text/gimmick_0"};

class stageDocumentTest : public test::worldTest {
protected:
    // The stage and its gimmick line are written before open(), because opening reads both files.
    // Each test therefore starts from an unedited document with no undo or redo steps and one
    // switch line.
    void SetUp() override {
        worldTest::SetUp();
        stage_ = test::flatStage(60);
        stage_[13][40] = 7;   // the goal sign
        stage_[13][49] = 12;  // a switch
        test::writeStage(0, stage_);
        test::writeGimmicks(0, "49,0,30,13\r\n");
        document_.open(0, stageZero);
    }
    // Holds the stage exactly as written, so tests can compare the document's grid back against it
    // after undoing.
    stageGrid stage_;
    stageDocument document_;
};

// One change after another, each with what the document then holds.
struct editCase {
    const char* what;
    std::function<bool(stageDocument&)> change;  // what the call returned
    bool returns;
    int columns;
    std::size_t undoSteps;
    std::size_t redoSteps;
    // -1 when no switch is chosen, as right after opening or once the chosen switch's column has
    // been cut off.
    int chosenSwitch;
    // Goes back to false when undo returns the grid to the opened state, so it follows the grid's
    // content and not the number of edits.
    bool unsaved;
};

// The steps run in order on one document. Painting a value a cell already holds, or painting
// column 60 of a 60-column grid, returns false and adds no step. Resizing by -10 from 59 leaves 49
// columns, which cuts off the switch in column 49 and clears the choice, and undoing the resize
// does not restore that choice. Resizing by 20 - 62 from 61 would leave 19 columns, so it is
// refused.
TEST_F(stageDocumentTest, editsUndoAndRedoStepByStep) {
    const editCase steps[] = {
        {"opened", [](stageDocument&) { return true; }, true, 60, 0, 0, -1, false},
        {"paint a cell", [](stageDocument& d) { return d.paint(3, 10, 1); }, true, 60, 1, 0, -1, true},
        {"paint it again", [](stageDocument& d) { return d.paint(3, 10, 1); }, false, 60, 1, 0, -1, true},
        {"paint outside", [](stageDocument& d) { return d.paint(60, 10, 1); }, false, 60, 1, 0, -1, true},
        {"undo", [](stageDocument& d) { return d.undo(); }, true, 60, 0, 1, -1, false},
        {"undo with nothing left", [](stageDocument& d) { return d.undo(); }, false, 60, 0, 1, -1, false},
        {"redo", [](stageDocument& d) { return d.redo(); }, true, 60, 1, 0, -1, true},
        {"choose the switch", [](stageDocument& d) { return d.chooseSwitch(49, 13); }, true, 60, 1, 0, 49, true},
        {"narrower", [](stageDocument& d) { return d.resize(-1); }, true, 59, 2, 0, 49, true},
        {"ten narrower", [](stageDocument& d) { return d.resize(-10); }, true, 49, 3, 0, -1, true},
        {"undo the ten", [](stageDocument& d) { return d.undo(); }, true, 59, 2, 1, -1, true},
        {"a new change drops redo", [](stageDocument& d) { return d.resize(2); }, true, 61, 3, 0, -1, true},
        {"below one screen", [](stageDocument& d) { return d.resize(20 - 62); }, false, 61, 3, 0, -1, true},
        {"choose a cell without a switch", [](stageDocument& d) { return d.chooseSwitch(5, 5); }, false, 61, 3, 0, -1,
         true},
    };
    for (const editCase& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.change(document_), step.returns);
        EXPECT_EQ(document_.columns(), step.columns);
        EXPECT_EQ(document_.undoSteps(), step.undoSteps);
        EXPECT_EQ(document_.redoSteps(), step.redoSteps);
        EXPECT_EQ(document_.chosenSwitch(), step.chosenSwitch);
        EXPECT_EQ(document_.unsaved(), step.unsaved);
        // Every row must have the new width, not just row 0, so resize has to change each row.
        for (const auto& row : document_.grid()) EXPECT_EQ(static_cast<int>(row.size()), step.columns);
    }
}

TEST_F(stageDocumentTest, aStrokeIsOneStepAndALineTogglesOnAndOff) {
    // Everything painted between beginStroke and endStroke becomes one undo step, so a single undo
    // takes back all six cells.
    document_.beginStroke();
    for (int column = 2; column < 8; ++column) EXPECT_TRUE(document_.paint(column, 9, 1));
    document_.endStroke();
    EXPECT_EQ(document_.undoSteps(), 1U);
    ASSERT_TRUE(document_.undo());
    EXPECT_EQ(document_.grid(), stage_);

    // toggleLine reports noSwitch until a switch is chosen. After that, column 70 lies past the 60
    // columns and reports outside.
    EXPECT_EQ(document_.toggleLine(7, 13, 0), stageDocument::lineChange::noSwitch);
    ASSERT_TRUE(document_.chooseSwitch(49, 13));
    EXPECT_EQ(document_.toggleLine(70, 13, 0), stageDocument::lineChange::outside);
    EXPECT_EQ(document_.toggleLine(7, 13, 0), stageDocument::lineChange::added);
    // The line read from the gimmick file in SetUp is entry 0, so the added line is entry 1, and
    // it keeps its switch column as the text "49". Toggling the same cell again removes it.
    ASSERT_EQ(document_.lines().size(), 2U);
    EXPECT_EQ(document_.lines()[1].switchColumn, "49");
    EXPECT_EQ(document_.toggleLine(7, 13, 0), stageDocument::lineChange::removed);
    EXPECT_EQ(document_.lines().size(), 1U);
}

// The widest stage still makes lines the game reads whole, and the check agrees.
TEST_F(stageDocumentTest, theWidestStageFitsTheGamesLines) {
    // Growing one column past widestStage is refused, exactly widestStage is accepted, and from
    // there even one more column is refused.
    EXPECT_FALSE(document_.resize(widestStage - 60 + 1));
    ASSERT_TRUE(document_.resize(widestStage - 60));
    EXPECT_EQ(document_.columns(), widestStage);
    EXPECT_FALSE(document_.resize(1));
    for (int column = 0; column < widestStage; ++column) document_.paint(column, 3, 13);  // two digits each
    ASSERT_TRUE(document_.save(stageZero).saved);
    std::istringstream lines(readBytes(stageZero.map));
    std::size_t longest = 0;
    for (std::string line; std::getline(lines, line);) longest = std::max(longest, line.size() - 1);  // less the CR
    EXPECT_LE(longest, longestStageLine);
    // The lower bound shows widestStage sits close to the line limit and does not leave it far
    // below.
    EXPECT_GT(longest, longestStageLine - 3);
    // The widest stage must also pass the document's own checks without a lineTooLong finding.
    for (const stageFinding& finding : document_.findings())
        EXPECT_NE(finding.code, findingCode::lineTooLong) << finding.text();
}

TEST_F(stageDocumentTest, aStageReadWiderThanTheEditorMakesMayOnlyNarrow) {
    test::writeStage(0, test::flatStage(widestStage + 10));
    stageDocument wide;
    wide.open(0, stageZero);
    // A stage read wider than widestStage opens at its own width; it may shrink, here from
    // widestStage + 10 to widestStage + 9, but never grow.
    EXPECT_FALSE(wide.resize(1));
    EXPECT_TRUE(wide.resize(-1));
    EXPECT_EQ(wide.columns(), widestStage + 9);
}

TEST_F(stageDocumentTest, undoKeepsTheNewestStepsOnly) {
    const int changes = static_cast<int>(undoLimit) + 50;
    // Paint i goes to column i % 60 of row 1 + i / 60: i = 59 lands in column 59 of row 1, and i =
    // 60 in column 0 of row 2. Only the newest undoLimit steps are kept, so the oldest 50 can no
    // longer be undone.
    for (int i = 0; i < changes; ++i) ASSERT_TRUE(document_.paint(i % 60, 1 + i / 60, 1));
    EXPECT_EQ(document_.undoSteps(), undoLimit);
    while (document_.undo()) {
    }
    // Back to the stage as it stood after the 50 changes that fell out of the history.
    stageGrid expected = stage_;
    for (int i = 0; i < 50; ++i) expected[static_cast<std::size_t>(1 + i / 60)][static_cast<std::size_t>(i % 60)] = 1;
    EXPECT_EQ(document_.grid(), expected);
    // Each of the undoLimit undos moves one step onto the redo list.
    EXPECT_EQ(document_.redoSteps(), undoLimit);
}

TEST_F(stageDocumentTest, findingsNameTheirCellErrorsFirst) {
    document_.paint(1, 14, 0);   // no ground under the start sign
    document_.paint(30, 15, 9);  // a meteor in the last row: only advice
    // Only the start sign standing in the air counts as an error, while the meteor is advice only.
    // The error is listed first and names the sign's cell, column 1 and row 13, rather than the
    // emptied cell below it.
    ASSERT_GE(document_.findings().size(), 2U);
    EXPECT_EQ(document_.errors(), 1);
    const stageFinding& first = document_.findings().front();
    EXPECT_EQ(first.code, findingCode::startSignInAir);
    EXPECT_EQ(first.column, 1);
    EXPECT_EQ(first.row, 13);
    EXPECT_TRUE(document_.findings().back().warning());
}

TEST_F(stageDocumentTest, aBrokenStageOpensEmptyAndUnsaved) {
    struct brokenCase {
        const char* what;
        std::function<void()> breakIt;
        const char* said;
        int columns;
    };
    const brokenCase cases[] = {
        {"missing", [] { fs::remove("data/text/map_0"); }, "cannot open the stage", newStageColumns},
        {"short row", [] { test::writeFile("data/text/map_0", "0,0,0\r\n0\r\n"); }, "cannot open the stage",
         newStageColumns},
        {"switch outside", [] { test::writeGimmicks(0, "1,0,99,3\r\n"); }, "cannot read the switch lines", 60},
    };
    for (const brokenCase& broken : cases) {
        SCOPED_TRACE(broken.what);
        // Both files are rewritten to the good stage before each break, so every case fails only
        // for its own reason.
        test::writeStage(0, stage_);
        test::writeGimmicks(0, "");
        broken.breakIt();
        stageDocument document;
        EXPECT_NE(document.open(0, stageZero).find(broken.said), std::string::npos);
        // When the map cannot be read, the document opens with newStageColumns. A bad gimmick file
        // still leaves the 60-column grid that was read. In every case the document opens unsaved,
        // with no undo steps.
        EXPECT_EQ(document.columns(), broken.columns);
        EXPECT_TRUE(document.unsaved());
        EXPECT_EQ(document.undoSteps(), 0U);
    }
}

// A save with room for one new file only: the first temporary file takes it,
// the second cannot be made, and neither file is replaced. Needs root for the mount.
TEST_F(stageDocumentTest, oneFreeInodeLeavesBothFilesAsTheyWere) {
    if (::geteuid() != 0) GTEST_SKIP() << "skipped: mounting a small tmpfs needs root";
    const fs::path mountPoint = fs::absolute("small");
    fs::create_directories(mountPoint);
    struct inodeCase {
        int freeInodes;
        bool saved;
        const char* said;
    };
    const inodeCase cases[] = {{1, false, "are as they were"}, {2, true, ""}};
    for (const inodeCase& room : cases) {
        SCOPED_TRACE(room.freeInodes);
        // Used: the root, data, text, map_0, gimmick_0.
        const std::string options = "size=1m,nr_inodes=" + std::to_string(5 + room.freeInodes);
        if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, options.c_str()) != 0)
            GTEST_SKIP() << "skipped: cannot mount a tmpfs here";
        fs::create_directories(mountPoint / "data/text");
        const stagePlace place{(mountPoint / "data/text/map_0").string(), (mountPoint / "data/text/gimmick_0").string()};
        test::writeFile(place.map, readBytes(stageZero.map));
        test::writeFile(place.gimmick, readBytes(stageZero.gimmick));
        // The paint makes the document unsaved, so save has something to write.
        document_.paint(3, 10, 1);
        const stageSave result = document_.save(place);
        EXPECT_EQ(result.saved, room.saved) << result.problem;
        if (!room.saved) {
            // With one free inode, the map's temporary file takes it and the gimmick's temporary
            // file cannot be made, so the problem names the gimmick path. The map must still hold
            // its old bytes.
            EXPECT_NE(result.problem.find("cannot write " + place.gimmick), std::string::npos) << result.problem;
            EXPECT_NE(result.problem.find(room.said), std::string::npos) << result.problem;
            EXPECT_EQ(readBytes(place.map), readBytes(stageZero.map));
            EXPECT_TRUE(document_.unsaved());
        } else {
            EXPECT_EQ(readStageGrid(place.map), document_.grid());
            EXPECT_FALSE(document_.unsaved());
        }
        // The paint does not touch the switch lines, so the gimmick file matches the original
        // whether or not the save went through.
        EXPECT_EQ(readBytes(place.gimmick), readBytes(stageZero.gimmick));
        std::size_t names = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(mountPoint / "data/text")) ++names;
        // Only map_0 and gimmick_0 may remain, which shows every temporary file was removed or
        // renamed into place.
        EXPECT_EQ(names, 2U) << "a temporary file was left behind";
        ASSERT_EQ(::umount(mountPoint.c_str()), 0);
        // Undoing the paint returns the document to its opened state, so the next case's paint is
        // a real change again.
        document_.undo();
    }
}

}  // namespace
}  // namespace komorebi
