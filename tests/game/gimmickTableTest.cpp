/*
 * Checks readGimmickTable, which reads the gimmick file for a numbered stage and groups its
 * records by name. The files are written with test::writeGimmicks. Each record is a name followed
 * by a value, a column and a row. The table must keep records that share a name in file order. It
 * must reject short lines, cells outside the given grid size and blank lines by throwing a string,
 * and it must leave no file open either way. errorOf turns the thrown message into a comparable
 * value, and actionsNamed flattens one name's records for comparison.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/gimmickTable.h"
#include "testSupport.h"

namespace komorebi {
namespace {

// Runs the action and returns the std::string it throws. Any other exception type escapes to the
// test, and a run that throws nothing yields the marker "(no error)", so a missing error shows up
// as a readable mismatch.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::string& text) {
        return text;
    }
    return "(no error)";
}

std::vector<std::vector<int>> actionsNamed(const gimmickTable& table, const std::string& name) {
    std::vector<std::vector<int>> actions;
    // Records sharing a name come from one equal range, and each is flattened to {value, column,
    // row} in the order the table yields them.
    const auto range = table.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
        actions.push_back({it->second.value, it->second.column, it->second.row});
    return actions;
}

class gimmickTableTest : public test::worldTest {};

TEST_F(gimmickTableTest, readsActionsInFileOrderByName) {
    test::writeGimmicks(2,
                        "7,1,3,2\r\n"
                        "07,5,1,1\r\n"
                        "12, 4,1x,,extra,fields\r\n"
                        "7,0,3,2\r\n"
                        "7,8,19,14\r\n");

    // The grid is 20 columns by 15 rows, so the last record's cell (19,14) is the farthest one
    // still inside it.
    const gimmickTable table = readGimmickTable(2, 20, 15);

    EXPECT_EQ(table.size(), 5U);
    EXPECT_EQ(actionsNamed(table, "7"), (std::vector<std::vector<int>>{{1, 3, 2}, {0, 3, 2}, {8, 19, 14}}));
    // Names are kept as text, so "07" is a key of its own and not the same as "7".
    EXPECT_EQ(actionsNamed(table, "07"), (std::vector<std::vector<int>>{{5, 1, 1}}));
    // The line "12, 4,1x,,extra,fields" shows how loosely records are parsed: " 4" reads as 4,
    // "1x" as 1 and the empty row field as 0, and fields past the fourth are ignored.
    EXPECT_EQ(actionsNamed(table, "12"), (std::vector<std::vector<int>>{{4, 1, 0}}));
    // After a successful read the file must be closed again.
    EXPECT_EQ(platform_->openFileCount(), 0);
}

TEST_F(gimmickTableTest, emptyFileGivesNoActions) {
    test::writeGimmicks(0, "");
    EXPECT_TRUE(readGimmickTable(0, 20, 15).empty());
}

struct badGimmickCase {
    const char* name;
    std::string bytes;
    std::string error;
};

TEST_F(gimmickTableTest, rejectsLinesThatCannotBeApplied) {
    const std::string path = "data/text/gimmick_6";
    // The out-of-grid messages repeat the cell as (column,row). In the blank-line case the message
    // follows the path directly, with no ": " in between.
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
        EXPECT_EQ(errorOf([] { readGimmickTable(6, 20, 15); }), item.error) << item.name;
        // Even when reading throws, no file may be left open.
        EXPECT_EQ(platform_->openFileCount(), 0) << item.name;
    }
}

TEST_F(gimmickTableTest, missingFileReportsTheOpenError) {
    // Nothing was written for number 4, so opening the file fails and that message, which names
    // the path, is what gets thrown.
    EXPECT_EQ(errorOf([] { readGimmickTable(4, 20, 15); }), "data/text/gimmick_4をrでオープンできませんでした。");
}

}  // namespace
}  // namespace komorebi
