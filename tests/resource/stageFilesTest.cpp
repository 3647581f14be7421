// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fatalError.h"
#include "resource/stageFiles.h"
#include "resource/stageList.h"
#include "testSupport.h"

namespace komorebi {
namespace {

// Runs the action and returns the fatalError message it throws, or "(no error)" when it returns
// normally, so a case that wrongly succeeds fails with a readable mismatch. Exceptions of other
// types are not caught and end the test.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const fatalError& error) {
        return error.what();
    }
    return "(no error)";
}

// Both fixtures add nothing to test::worldTest; the tests rely on it for the files they write
// under data/ and for platform_->openFileCount().
class stageGridTest : public test::worldTest {};
class switchLinesTest : public test::worldTest {};

TEST_F(stageGridTest, fieldsConvertLikeDecimalNumbers) {
    // Row 0: "5", " 7", "1x", "", "ab", " -3", 14 zeros, then a trailing comma.
    std::string row0 = "5, 7,1x,,ab, -3";
    // Six written fields plus 14 zeros make 20, and the trailing comma adds an empty 21st field,
    // so row 0 is 21 cells wide.
    for (int i = 0; i < 14; ++i) row0 += ",0";
    row0 += ",";
    std::string row1 = "1";
    // Row 1 is "1" plus twenty "2" fields, 21 cells, as wide as row 0, so the short-row check
    // passes.
    for (int i = 0; i < 20; ++i) row1 += ",2";
    test::writeFile("data/text/map_4", row0 + "\r\n" + row1 + "\r\n");

    const stageGrid grid = readStageGrid(4);

    ASSERT_EQ(grid.size(), 2U);
    ASSERT_EQ(grid[0].size(), 21U);
    const std::vector<std::int32_t> head(grid[0].begin(), grid[0].begin() + 6);
    // Each field reads like a decimal number: " 7" skips the blank, "1x" stops at the x, and ""
    // and "ab" give 0.
    EXPECT_EQ(head, (std::vector<std::int32_t>{5, 7, 1, 0, 0, -3}));
    // The empty field after the trailing comma counts as a cell and reads as 0.
    EXPECT_EQ(grid[0][20], 0);
    ASSERT_EQ(grid[1].size(), 21U);
    EXPECT_EQ(grid[1][0], 1);
    EXPECT_EQ(grid[1][20], 2);
}

TEST_F(stageGridTest, fileWithoutFinalLineEndGivesTheSameRows) {
    std::string row = "0";
    for (int i = 0; i < 19; ++i) row += ",1";
    // The second row has no CRLF after it, yet it is still read as a full 20-cell row.
    test::writeFile("data/text/map_1", row + "\r\n" + row);
    const stageGrid grid = readStageGrid(1);
    ASSERT_EQ(grid.size(), 2U);
    EXPECT_EQ(grid[1].size(), 20U);
    EXPECT_EQ(grid[1][19], 1);
}

// Only rows shorter than row 0 are rejected; a longer row keeps all its cells and is not cut to
// row 0's width.
TEST_F(stageGridTest, rowsLongerThanRowZeroAreKept) {
    test::writeStage(2, {std::vector<int>(20, 1), std::vector<int>(25, 2)});
    const stageGrid grid = readStageGrid(2);
    ASSERT_EQ(grid.size(), 2U);
    EXPECT_EQ(grid[0].size(), 20U);
    EXPECT_EQ(grid[1].size(), 25U);
}

struct badStageCase {
    const char* name;
    std::string bytes;
    std::string error;
};

TEST_F(stageGridTest, rejectsStagesThatCannotBePlayed) {
    // Builds a row of `cells` fields, all "1", joined by commas.
    auto row = [](int cells) {
        std::string text = "1";
        for (int i = 1; i < cells; ++i) text += ",1";
        return text;
    };
    // Each message names the file, and row faults give the row counted from 1. The "third row
    // short" case keeps rows 1 and 2 valid at 21 cells so only row 3 fails. "narrow" has equal
    // rows of 19 cells, so only the 20-cell minimum width rejects it. The empty-line case fails
    // when the record is read, and its message has no colon after the path.
    const badStageCase cases[] = {
        {"no row", "", "data/text/map_5: ステージに行がありません"},
        {"second row short", row(20) + "\r\n" + row(19) + "\r\n",
         "data/text/map_5: 2行目のセル数が1行目より少なくなっています"},
        {"third row short", row(21) + "\r\n" + row(21) + "\r\n" + row(3) + "\r\n",
         "data/text/map_5: 3行目のセル数が1行目より少なくなっています"},
        {"narrow", row(19) + "\r\n" + row(19) + "\r\n", "data/text/map_5: ステージの幅が20マス未満です"},
        {"empty line", row(20) + "\r\n\r\n" + row(20) + "\r\n",
         "data/text/map_5ファイルのレコードの読み込みに失敗しました。"},
    };
    // Every case rewrites the same map_5 file, so each read sees only that case's bytes.
    for (const badStageCase& item : cases) {
        test::writeFile("data/text/map_5", item.bytes);
        EXPECT_EQ(errorOf([] { readStageGrid(5); }), item.error) << item.name;
    }
    // No file is left open after any of the failed reads.
    EXPECT_EQ(platform_->openFileCount(), 0);
}

// Stage 3 was never written, so opening it fails, and the message gives the path and the "r" mode.
TEST_F(stageGridTest, missingFileReportsTheOpenError) {
    EXPECT_EQ(errorOf([] { readStageGrid(3); }), "data/text/map_3をrでオープンできませんでした。");
}

struct badGimmickCase {
    const char* name;
    std::string bytes;
    std::string error;
};

TEST_F(switchLinesTest, readsLinesInFileOrder) {
    test::writeGimmicks(2,
                        "7,1,3,2\r\n"
                        "07,5,1,1\r\n"
                        "12, 4,1x,,extra,fields\r\n"
                        "7,0,3,2\r\n"
                        "7,8,19,14\r\n");

    // The width 20 and height 15 passed here are the bounds that each cell column and row is
    // checked against.
    const std::vector<switchLine> lines = readSwitchLines(2, 20, 15);

    // The switch column as written; the rest as decimal numbers.
    const std::vector<std::string> columns = {"7", "07", "12", "7", "7"};
    // "12, 4,1x,,extra,fields" gives 4, 1 and 0, and the fields after the fourth are ignored. The
    // switch column is kept as text, so "07" is not turned into "7". The last line, cell (19,14),
    // is the bottom-right corner of a 20 by 15 grid and is accepted.
    const std::vector<std::vector<int>> actions = {{1, 3, 2}, {5, 1, 1}, {4, 1, 0}, {0, 3, 2}, {8, 19, 14}};
    ASSERT_EQ(lines.size(), 5U);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].switchColumn, columns[i]) << i;
        EXPECT_EQ((std::vector<int>{lines[i].value, lines[i].column, lines[i].row}), actions[i]) << i;
    }
    EXPECT_EQ(platform_->openFileCount(), 0);
}

// Unlike a map with no rows, an empty gimmick file is valid and means no switch lines.
TEST_F(switchLinesTest, emptyFileGivesNoActions) {
    test::writeGimmicks(0, "");
    EXPECT_TRUE(readSwitchLines(0, 20, 15).empty());
}

TEST_F(switchLinesTest, rejectsLinesThatCannotBeApplied) {
    const std::string path = "data/text/gimmick_6";
    // Column 20 with width 20 and row 15 with height 15 fall one step past the edge, as do the
    // negative values. Cells are written as (column,row). A line with fewer than four fields is
    // rejected, but extra fields are allowed.
    const badGimmickCase cases[] = {
        {"three fields", "7,1,3\r\n", path + ": 1行目の項目が4つありません"},
        {"name only", "7,1,3,2\r\n7\r\n", path + ": 2行目の項目が4つありません"},
        {"column right of the grid", "7,1,3,2\r\n7,1,3,2\r\n7,1,20,0\r\n",
         path + ": 3行目のセル(20,0)がステージの外です"},
        {"column left of the grid", "7,1,-1,0\r\n", path + ": 1行目のセル(-1,0)がステージの外です"},
        {"row below the grid", "7,1,0,15\r\n", path + ": 1行目のセル(0,15)がステージの外です"},
        {"row above the grid", "7,1,0,-2\r\n", path + ": 1行目のセル(0,-2)がステージの外です"},
        {"empty line", "7,1,0,0\r\n\r\n", path + "ファイルのレコードの読み込みに失敗しました。"},
    };
    for (const badGimmickCase& item : cases) {
        test::writeGimmicks(6, item.bytes);
        EXPECT_EQ(errorOf([] { readSwitchLines(6, 20, 15); }), item.error) << item.name;
        // Checked after every case, so each error path closes the file.
        EXPECT_EQ(platform_->openFileCount(), 0) << item.name;
    }
}

TEST_F(switchLinesTest, missingFileReportsTheOpenError) {
    EXPECT_EQ(errorOf([] { readSwitchLines(4, 20, 15); }), "data/text/gimmick_4をrでオープンできませんでした。");
}

struct writerCase {
    const char* name;
    stageGrid grid;
    std::vector<switchLine> lines;
    const char* mapText;
    const char* gimmickText;
};

// The writers end every line with CRLF, including the last. An empty switch list gives empty text.
// Cell widths and codes such as 99 are written as they are, with no checks.
const writerCase writerCases[] = {
    {"one row", {{0, 1, 13}}, {}, "0,1,13\r\n", ""},
    {"rows and codes past the last", {{5, 0}, {1, 99}}, {}, "5,0\r\n1,99\r\n", ""},
    {"switch lines in order", {{0}}, {{"7", 0, 9, 12}, {"12", 1, 3, 4}}, "0\r\n", "7,0,9,12\r\n12,1,3,4\r\n"},
    // A switch column written oddly names no switch; it stays as it was written.
    {"switch column kept as written", {{0}}, {{"07", 2, 1, 1}}, "0\r\n", "07,2,1,1\r\n"},
};

// Parameterized on writerCase, so each table entry runs as its own test.
class stageWriterTest : public test::worldTest, public ::testing::WithParamInterface<writerCase> {};

TEST_P(stageWriterTest, writesTheGamesFormat) {
    const writerCase& c = GetParam();
    EXPECT_EQ(stageGridText(c.grid), c.mapText);
    EXPECT_EQ(switchLinesText(c.lines), c.gimmickText);
}

INSTANTIATE_TEST_SUITE_P(cases, stageWriterTest, ::testing::ValuesIn(writerCases),
                         [](const ::testing::TestParamInfo<writerCase>& info) {
                             std::string name = info.param.name;
                             // Spaces in the case names become underscores, because gtest test
                             // names may not contain blanks.
                             for (char& c : name) c = c == ' ' ? '_' : c;
                             return name;
                         });

// For stages 0 to 8, each shipped map and gimmick file must read and then write back to exactly
// its original bytes, CRLFs included.
TEST_F(stageGridTest, everyShippedStageReadsAndWritesBackByteIdentical) {
    const std::filesystem::path shipped = std::filesystem::path(KOMOREBI_SOURCE_DIR) / "data" / "text";
    std::filesystem::create_directories("data/text");
    for (int stage = 0; stage < 9; ++stage) {
        for (const std::string name : {"map_", "gimmick_"}) {
            std::filesystem::copy_file(shipped / (name + std::to_string(stage)), "data/text/" + name + std::to_string(stage),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        const stageGrid grid = readStageGrid(stage);
        // The switch lines are bounded by the stage's own size: row 0's cell count as the width
        // and the row count as the height.
        const std::vector<switchLine> lines =
            readSwitchLines(stage, static_cast<int>(grid[0].size()), static_cast<int>(grid.size()));
        // Binary mode keeps the CRLF bytes, so the comparison covers line endings too.
        std::ifstream map(shipped / ("map_" + std::to_string(stage)), std::ios::binary);
        std::ifstream gimmicks(shipped / ("gimmick_" + std::to_string(stage)), std::ios::binary);
        const std::string mapBytes((std::istreambuf_iterator<char>(map)), std::istreambuf_iterator<char>());
        const std::string gimmickBytes((std::istreambuf_iterator<char>(gimmicks)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stageGridText(grid), mapBytes) << "stage " << stage;
        EXPECT_EQ(switchLinesText(lines), gimmickBytes) << "stage " << stage;
    }
}

TEST_F(stageGridTest, writeStageFilesReplacesBothFilesAndReportsAFailure) {
    test::writeStage(4, test::flatStage(20));
    test::writeGimmicks(4, "9,9,9,9\r\n");
    stageGrid grid = test::flatStage(21);
    grid[3][4] = 11;
    // Replaces a 20-wide stage and its gimmick file with a 21-wide grid with one cell changed and
    // a single switch line at cell (2,3).
    const stageSave saved = writeStageFiles(stages::mapPath(4), stages::gimmickPath(4), grid, {{"1", 0, 2, 3}});
    EXPECT_TRUE(saved.saved) << saved.problem;
    EXPECT_EQ(readStageGrid(4), grid);
    // Width 21 matches the new grid, and the written cell (2,3) lies inside these bounds.
    EXPECT_EQ(readSwitchLines(4, 21, 16).size(), 1U);
    // With the folder removed, the next write must fail. The problem text should name the map path
    // and say the files are as they were.
    std::filesystem::remove_all("data/text");
    const stageSave failed = writeStageFiles(stages::mapPath(4), stages::gimmickPath(4), grid, {});
    EXPECT_FALSE(failed.saved);
    EXPECT_NE(failed.problem.find("cannot write data/text/map_4"), std::string::npos) << failed.problem;
    EXPECT_NE(failed.problem.find("are as they were"), std::string::npos) << failed.problem;
}

}  // namespace
}  // namespace komorebi

