// SPDX-License-Identifier: MIT
// The stage check against the committed stages and against small broken copies.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "resource/stageList.h"
#include "resource/stageCheck.h"

namespace komorebi::test {
namespace {

namespace fs = std::filesystem;

using cells = std::vector<std::vector<int>>;

// 60 columns, 15 rows: ground in rows 13 and 14, the start sign in row 12.
cells flatStage(int columns = 60) {
    // Every row has the same width. Row 13 is code 1, the solid ground under the start sign. Row
    // 14 is code 2, which the cases below show is not solid ground.
    cells rows(15, std::vector<int>(static_cast<std::size_t>(columns), 0));
    for (int c = 0; c < columns; ++c) {
        rows[13][static_cast<std::size_t>(c)] = 1;
        rows[14][static_cast<std::size_t>(c)] = 2;
    }
    rows[12][2] = 5;
    return rows;
}

// Cells are joined by commas, and every row, the last included, ends in CR LF, which is the form
// the check accepts.
std::string stageText(const cells& rows) {
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) text += ',';
            text += std::to_string(row[c]);
        }
        text += "\r\n";
    }
    return text;
}

// Puts one finding on each line for failure messages.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

class stageCheckTest : public ::testing::Test {
protected:
    // The folder is named from a hash of the test name, so differently named tests use different
    // folders, and leftovers from an earlier run are removed first. Every stage starts as a valid
    // flat map with an empty gimmick file, so a case only has to break one thing.
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = fs::temp_directory_path() / ("komorebi_stagecheck_" + std::to_string(std::hash<std::string>{}(name)));
        fs::remove_all(root_);
        for (int n = 0; n < stages::count(); ++n) {
            writeStage(n, flatStage());
            write(stages::gimmickPath(n), "");
        }
    }
    void TearDown() override { fs::remove_all(root_); }

    // Parent folders are created as needed. Binary mode writes CR LF exactly as given.
    void write(const std::string& rel, const std::string& bytes) const {
        const fs::path path = root_ / rel;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void writeStage(int n, const cells& rows) const { write(stages::mapPath(n), stageText(rows)); }

    // The findings as the check prints them.
    std::vector<std::string> check() const {
        std::vector<std::string> texts;
        for (const stageFinding& finding : findings()) texts.push_back(finding.text());
        return texts;
    }
    // Each call runs the whole check again over the files as they are now.
    std::vector<stageFinding> findings() const { return checkStageFiles(root_.string()); }

    fs::path root_;
};

// Warnings fail this test too, since any finding at all adds a failure.
TEST(stageCheckRealData, committedStagesHaveNoProblemNorWarning) {
    for (const stageFinding& finding : checkStageFiles(KOMOREBI_SOURCE_DIR)) ADD_FAILURE() << finding.text();
}

TEST_F(stageCheckTest, validFixturePasses) {
    const std::vector<std::string> problems = check();
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// Gimmick lines begin with the column of a switch (code 12). The third and fourth fields are a
// cell's column and row, as the outside-the-grid cases show. The last action points at column 59,
// row 14, the last cell that is still inside.
TEST_F(stageCheckTest, switchActionsOnARealSwitchPass) {
    cells rows = flatStage();
    rows[12][20] = 12;
    rows[12][7] = 12;
    writeStage(4, rows);
    write("data/text/gimmick_4", "20,0,25,12\r\n20,1,30,13\r\n7,3,59,14\r\n");
    const std::vector<std::string> problems = check();
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_F(stageCheckTest, startOnSpeedUpGroundPasses) {
    cells rows = flatStage();
    // Code 8 under the start sign counts as solid ground, just as code 1 does.
    rows[13][2] = 8;
    writeStage(1, rows);
    EXPECT_TRUE(check().empty()) << joined(check());
}

// warning says whether the matching finding is a warning, both by its flag and by "warning: " in
// its text.
struct brokenCase {
    const char* what;
    std::function<void(stageCheckTest&)> breakIt;
    const char* expected;  // the problem reported, or a part of it
    bool warning;
    bool alone;  // nothing else is reported
};

// Names the case in gtest's messages (gtest looks for this name).
void PrintTo(  // NOLINT(readability-identifier-naming)
    const brokenCase& broken, std::ostream* out) {
    *out << broken.what;
}

// write and writeStage are protected in stageCheckTest. These using declarations make them public,
// so the case lambdas can call them after casting the fixture to stageCheckBroken, which is what
// the parameterized tests run.
class stageCheckBroken : public stageCheckTest, public ::testing::WithParamInterface<brokenCase> {
public:
    using stageCheckTest::write;
    using stageCheckTest::writeStage;
    void remove(const std::string& rel) const { fs::remove(root_ / rel); }
};

// The rows are taken by value and the changed copy is returned, so calls can nest, as in
// withCell(withCell(…)).
cells withCell(cells rows, int row, int column, int value) {
    rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = value;
    return rows;
}

// Only the first occurrence is replaced, and from must be present.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

const brokenCase brokenCases[] = {
    {"missing map", [](stageCheckTest& t) { static_cast<stageCheckBroken&>(t).remove("data/text/map_4"); },
     "data/text/map_4: missing", false, true},
    {"missing gimmick file", [](stageCheckTest& t) { static_cast<stageCheckBroken&>(t).remove("data/text/gimmick_2"); },
     "data/text/gimmick_2: missing", false, true},
    {"line feeds only",
     [](stageCheckTest& t) {
         // A switch is placed in column 5 so that the two actions are otherwise valid. Only the LF
         // line ends are at fault.
         static_cast<stageCheckBroken&>(t).writeStage(1, withCell(flatStage(), 12, 5, 12));
         static_cast<stageCheckBroken&>(t).write("data/text/gimmick_1", "5,0,1,1\n5,0,2,1\n");
     },
     "data/text/gimmick_1: line 1: line feed without carriage return", false, false},
    {"last line without CR LF",
     [](stageCheckTest& t) {
         std::string text = stageText(flatStage());
         text.resize(text.size() - 2);
         static_cast<stageCheckBroken&>(t).write("data/text/map_3", text);
     },
     "data/text/map_3: line 15: does not end in CR LF", false, true},
    {"empty line inside",
     [](stageCheckTest& t) {
         const std::string text = stageText(flatStage());
         const std::size_t second = text.find("\r\n") + 2;
         static_cast<stageCheckBroken&>(t).write("data/text/map_5",
                                                 text.substr(0, second) + "\r\n" + text.substr(second));
     },
     "data/text/map_5: line 2: empty line", false, true},
    {"empty line at the end",
     [](stageCheckTest& t) {
         // The map's 15 lines are followed by an empty 16th.
         static_cast<stageCheckBroken&>(t).write("data/text/map_5", stageText(flatStage()) + "\r\n");
     },
     "data/text/map_5: line 16: empty line", false, true},
    {"byte outside ASCII",
     [](stageCheckTest& t) {
         // "あ" in CP932 in the middle of row 3.
         const std::string text =
             replaced(stageText(flatStage()), "0,0,0,0,0,0,0,0,0,0\r\n0", "0,0,0,0,0,0,0,0,0,0\r\n\x82\xa0");
         static_cast<stageCheckBroken&>(t).write("data/text/map_6", text);
     },
     "data/text/map_6: line 2: byte 1 is not ASCII", false, false},
    {"short row",
     [](stageCheckTest& t) {
         cells rows = flatStage();
         rows[6].pop_back();
         static_cast<stageCheckBroken&>(t).writeStage(7, rows);
     },
     "data/text/map_7: line 7: 59 cells, row 0 has 60", false, true},
    {"field that is not a number",
     [](stageCheckTest& t) {
         // The first match starts at column 0 of row 12, so column 3 becomes '1x'.
         const std::string text = replaced(stageText(flatStage()), "0,0,5,0", "0,0,5,1x");
         static_cast<stageCheckBroken&>(t).write("data/text/map_8", text);
     },
     "data/text/map_8: line 13 (row 12), column 3: '1x' is not a cell code", false, true},
    {"trailing comma",
     [](stageCheckTest& t) {
         std::string text = stageText(flatStage());
         // The comma goes before the final CR LF, so row 14 gets an empty 61st field at column 60.
         text.insert(text.size() - 2, 1, ',');
         static_cast<stageCheckBroken&>(t).write("data/text/map_0", text);
     },
     "data/text/map_0: line 15 (row 14), column 60: '' is not a cell code", false, false},
    {"narrower than the screen",
     [](stageCheckTest& t) { static_cast<stageCheckBroken&>(t).writeStage(2, flatStage(19)); },
     "data/text/map_2: line 1: 19 columns; a stage needs at least 20", false, true},
    {"narrower than advised", [](stageCheckTest& t) { static_cast<stageCheckBroken&>(t).writeStage(2, flatStage(40)); },
     "data/text/map_2: line 1: warning: 40 columns", true, true},
    {"unknown code",
     [](stageCheckTest& t) { static_cast<stageCheckBroken&>(t).writeStage(1, withCell(flatStage(), 4, 9, 14)); },
     "data/text/map_1: line 5 (row 4), column 9: warning: code 14 means nothing", true, true},
    {"no start sign",
     [](stageCheckTest& t) { static_cast<stageCheckBroken&>(t).writeStage(3, withCell(flatStage(), 12, 2, 0)); },
     "data/text/map_3: no start sign (code 5)", false, true},
    {"two start signs",
     [](stageCheckTest& t) { static_cast<stageCheckBroken&>(t).writeStage(3, withCell(flatStage(), 12, 30, 5)); },
     "data/text/map_3: 2 start signs, at (column,row) (2,12) (30,12)", false, true},
    {"start sign in row 0",
     [](stageCheckTest& t) {
         // The start sign moves from row 12 to row 0 of the same column.
         cells rows = withCell(flatStage(), 12, 2, 0);
         static_cast<stageCheckBroken&>(t).writeStage(4, withCell(rows, 0, 2, 5));
     },
     "data/text/map_4: line 1 (row 0), column 2: the game never looks for the start sign", false, true},
    {"start sign in the last column",
     [](stageCheckTest& t) {
         // The start sign moves to column 59, the last one of a 60-column map.
         cells rows = withCell(flatStage(), 12, 2, 0);
         static_cast<stageCheckBroken&>(t).writeStage(4, withCell(rows, 12, 59, 5));
     },
     "data/text/map_4: line 13 (row 12), column 59: the game never looks for the start sign", false, true},
    {"start sign over fill ground",
     [](stageCheckTest& t) { static_cast<stageCheckBroken&>(t).writeStage(5, withCell(flatStage(), 13, 2, 2)); },
     "data/text/map_5: line 13 (row 12), column 2: no solid ground (code 1 or 8) under the start sign", false, true},
    {"start sign over a gap",
     [](stageCheckTest& t) { static_cast<stageCheckBroken&>(t).writeStage(5, withCell(flatStage(), 13, 2, 0)); },
     "data/text/map_5: line 13 (row 12), column 2: no solid ground", false, true},
    {"gimmick in the last column",
     [](stageCheckTest& t) { static_cast<stageCheckBroken&>(t).writeStage(6, withCell(flatStage(), 12, 59, 10)); },
     "data/text/map_6: line 13 (row 12), column 59: warning: code 10 in the last row or column makes no object", true,
     true},
    {"centre sign in the air",
     [](stageCheckTest& t) { static_cast<stageCheckBroken&>(t).writeStage(6, withCell(flatStage(), 10, 30, 6)); },
     "data/text/map_6: line 11 (row 10), column 30: warning: the centre sign has no solid ground under it", true, true},
    {"action with three fields",
     [](stageCheckTest& t) { static_cast<stageCheckBroken&>(t).write("data/text/gimmick_7", "20,0,25\r\n"); },
     "data/text/gimmick_7: line 1: 3 fields", false, true},
    {"action value that is not a number",
     [](stageCheckTest& t) {
         static_cast<stageCheckBroken&>(t).writeStage(7, withCell(flatStage(), 12, 20, 12));
         static_cast<stageCheckBroken&>(t).write("data/text/gimmick_7", "20,0,25,12\r\n20,x,25,12\r\n");
     },
     "data/text/gimmick_7: line 2, field 2: value 'x' is not a number", false, true},
    {"switch column with a leading zero",
     [](stageCheckTest& t) {
         static_cast<stageCheckBroken&>(t).writeStage(8, withCell(flatStage(), 12, 7, 12));
         // The switch is in column 7, but the text "07" is reported as never matching it.
         static_cast<stageCheckBroken&>(t).write("data/text/gimmick_8", "07,0,9,12\r\n");
     },
     "data/text/gimmick_8: line 1, field 1: switch column '07' never matches; write it as 7", false, true},
    {"switch column without a switch",
     [](stageCheckTest& t) {
         static_cast<stageCheckBroken&>(t).writeStage(8, withCell(flatStage(), 12, 7, 12));
         static_cast<stageCheckBroken&>(t).write("data/text/gimmick_8", "7,0,9,12\r\n8,0,9,12\r\n");
     },
     "data/text/gimmick_8: line 2, field 1: no switch (code 12) in column 8", false, true},
    {"switch only in the last row",
     [](stageCheckTest& t) {
         // The only switch sits in row 14, the last row, and does not count for column 7. The case
         // is not alone, so the check may report more than this finding.
         static_cast<stageCheckBroken&>(t).writeStage(8, withCell(flatStage(), 14, 7, 12));
         static_cast<stageCheckBroken&>(t).write("data/text/gimmick_8", "7,0,9,12\r\n");
     },
     "data/text/gimmick_8: line 1, field 1: no switch (code 12) in column 7", false, false},
    {"action outside the grid",
     [](stageCheckTest& t) {
         static_cast<stageCheckBroken&>(t).writeStage(0, withCell(flatStage(), 12, 7, 12));
         // (60,12) is one column past the grid. (9,15) is one row past it and is reported as well,
         // so the case is not alone.
         static_cast<stageCheckBroken&>(t).write("data/text/gimmick_0", "7,0,60,12\r\n7,0,9,15\r\n");
     },
     "data/text/gimmick_0: line 1: cell (60,12) lies outside the grid of 60 columns and 15 rows", false, false},
};

// Exactly one finding must contain the expected text. Its warning flag and its "warning: " prefix
// must both agree with the case. When alone is set, no other finding may appear.
TEST_P(stageCheckBroken, reportsExactlyThatProblem) {
    const brokenCase& broken = GetParam();
    broken.breakIt(*this);
    const std::vector<std::string> problems = check();
    std::vector<stageFinding> matching;
    for (const stageFinding& finding : findings()) {
        if (finding.text().find(broken.expected) != std::string::npos) matching.push_back(finding);
    }
    ASSERT_EQ(matching.size(), 1U) << broken.what << "\n" << joined(problems);
    EXPECT_EQ(matching[0].warning(), broken.warning) << matching[0].text();
    EXPECT_EQ(matching[0].text().find("warning: ") != std::string::npos, broken.warning) << matching[0].text();
    if (broken.alone) {
        EXPECT_EQ(problems.size(), 1U) << broken.what << "\n" << joined(problems);
    }
}

// gtest needs unique names made of letters and digits. Each non-alphanumeric character is dropped,
// and the character after it is upper-cased.
INSTANTIATE_TEST_SUITE_P(cases, stageCheckBroken, ::testing::ValuesIn(brokenCases),
                         [](const ::testing::TestParamInfo<brokenCase>& info) {
                             // "last line without CR LF" -> lastLineWithoutCRLF
                             std::string name;
                             bool upper = false;
                             for (const char* c = info.param.what; *c != '\0'; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
                                     upper = true;
                                     continue;
                                 }
                                 name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
                                 upper = false;
                             }
                             return name;
                         });

// The third action, (59,14), lies inside the grid, so only the first two are reported, in file
// order.
TEST_F(stageCheckTest, outsideTheGridNamesBothActions) {
    writeStage(0, withCell(flatStage(), 12, 7, 12));
    write("data/text/gimmick_0", "7,0,60,12\r\n7,0,9,15\r\n7,0,59,14\r\n");
    const std::vector<std::string> problems = check();
    ASSERT_EQ(problems.size(), 2U) << joined(problems);
    EXPECT_NE(problems[0].find("line 1: cell (60,12)"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("line 2: cell (9,15)"), std::string::npos) << problems[1];
}

TEST_F(stageCheckTest, everyStageIsChecked) {
    // Removing every start sign gives one finding per stage, in stage order, each beginning with
    // that stage's map path.
    for (int n = 0; n < stages::count(); ++n) writeStage(n, withCell(flatStage(), 12, 2, 0));
    const std::vector<std::string> problems = check();
    ASSERT_EQ(problems.size(), static_cast<std::size_t>(stages::count())) << joined(problems);
    for (int n = 0; n < stages::count(); ++n)
        EXPECT_EQ(problems[static_cast<std::size_t>(n)], stages::mapPath(n) + ": no start sign (code 5)");
}

// The finding says which cell it is about without reading its text.
struct cellCase {
    const char* what;
    std::function<void(stageCheckBroken&)> breakIt;
    findingCode code;
    // row goes with column, and both are -1 when the finding names no cell.
    int column;  // -1: no cell
    int row;
};

// Every case breaks stage 3, which the prefix check at the end relies on. "letter in a cell"
// changes column 1 of row 0, and "short row" adds a 16th line of two cells.
const cellCase cellCases[] = {
    {"start sign in the air", [](stageCheckBroken& t) { t.writeStage(3, withCell(withCell(flatStage(), 13, 2, 0), 12, 2, 5)); },
     findingCode::startSignInAir, 2, 12},
    {"letter in a cell",
     [](stageCheckBroken& t) { t.write("data/text/map_3", replaced(stageText(flatStage()), "0,0,0,0", "0,x,0,0")); },
     findingCode::notACellCode, 1, 0},
    {"unknown code", [](stageCheckBroken& t) { t.writeStage(3, withCell(flatStage(), 4, 30, 40)); },
     findingCode::meaninglessCode, 30, 4},
    {"meteor in the last row", [](stageCheckBroken& t) { t.writeStage(3, withCell(flatStage(), 14, 9, 9)); },
     findingCode::inertGimmick, 9, 14},
    {"no start sign", [](stageCheckBroken& t) { t.writeStage(3, withCell(flatStage(), 12, 2, 0)); },
     findingCode::noStartSign, -1, -1},
    {"short row", [](stageCheckBroken& t) { t.write("data/text/map_3", stageText(flatStage()) + "0,0\r\n"); },
     findingCode::rowLength, -1, -1},
};

// A plain fixture built on stageCheckBroken gives TEST_F the public write and writeStage without a
// parameter.
class stageCheckCell : public stageCheckBroken {};

TEST_F(stageCheckCell, namesTheCellAndTheCode) {
    for (const cellCase& one : cellCases) {
        SCOPED_TRACE(one.what);
        // All maps are rewritten before each case, so the previous case's broken map does not
        // remain. The gimmick files are not touched by these cases.
        for (int n = 0; n < stages::count(); ++n) writeStage(n, flatStage());
        one.breakIt(*this);
        const std::vector<stageFinding> found = findings();
        // Each case must produce exactly one finding, so the code, column and row below describe
        // it alone.
        ASSERT_EQ(found.size(), 1U) << joined(check());
        EXPECT_EQ(found[0].code, one.code) << found[0].text();
        EXPECT_EQ(found[0].column, one.column) << found[0].text();
        EXPECT_EQ(found[0].row, one.row) << found[0].text();
        // namesCell holds exactly for the cases whose column is not -1.
        EXPECT_EQ(found[0].namesCell(), one.column >= 0);
        EXPECT_EQ(found[0].text().rfind(stages::mapPath(3) + ": ", 0), 0U) << found[0].text();
    }
}

}  // namespace
}  // namespace komorebi::test
