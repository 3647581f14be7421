/*
 * Reads a stage's switch file one record at a time into a multimap. Each record maps its first
 * field, the switch column as text, to the value, column and row of the cell it rewrites. A record
 * with fewer than four fields, or one naming a cell outside the given grid size, throws a string
 * carrying the path and the record's line. A missing or empty file gives an empty table.
 */
#include "game/gimmickTable.h"

#include <vector>

#include "app/input.h"
#include "resource/dataNames.h"
#include "resource/recordFile.h"

namespace komorebi {

gimmickTable readGimmickTable(int stageNumber, int gridColumns, int gridRows) {
    const std::string path = std::string(names::textDir) + "/" + names::gimmickFilePrefix + intToText(stageNumber);
    gimmickTable table;
    recordFile file;
    file.open("r", path);
    std::vector<std::string> fields;
    int line = 0;
    // The loop runs while readRecord returns false; its true ends the file.
    while (!file.readRecord(fields)) {
        ++line;
        if (fields.size() < 4) throw path + ": " + intToText(line) + "行目の項目が4つありません";
        gimmickAction action;
        action.value = textToInt(fields[1]);
        action.column = textToInt(fields[2]);
        action.row = textToInt(fields[3]);
        // A switch must never write outside the stage.
        if (action.column < 0 || action.column >= gridColumns || action.row < 0 || action.row >= gridRows) {
            throw path + ": " + intToText(line) + "行目のセル(" + intToText(action.column) + "," +
                intToText(action.row) + ")がステージの外です";
        }
        // multimap::insert puts an equal name after the ones already there.
        table.insert({fields[0], action});
        fields.clear();
    }
    file.close();
    return table;
}

}  // namespace komorebi
