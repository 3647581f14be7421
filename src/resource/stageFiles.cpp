// SPDX-License-Identifier: MIT
#include "resource/stageFiles.h"

#include <utility>

#include "resource/intToText.h"
#include "platform/fatalError.h"
#include "platform/files/outputFile.h"
#include "resource/recordFile.h"
#include "resource/stageList.h"

namespace komorebi {

namespace {

constexpr std::size_t minimumColumns = 20;  // one screen: narrower stages cannot scroll

void checkStageShape(const std::string& path, const stageGrid& grid) {
    if (grid.empty()) throw fatalError(path + ": ステージに行がありません");
    const std::size_t width = grid[0].size();
    for (std::size_t r = 1; r < grid.size(); ++r) {
        if (grid[r].size() < width)
            throw fatalError(path + ": " + intToText(static_cast<int>(r) + 1) +
                             "行目のセル数が1行目より少なくなっています");
    }
    if (width < minimumColumns) throw fatalError(path + ": ステージの幅が20マス未満です");
}

}  // namespace

stageGrid readStageGrid(int stageNumber) { return readStageGrid(stages::mapPath(stageNumber)); }

// Each record the reader returns becomes one row of integers, in file order. The shape is checked
// only after the whole file is read and closed.
stageGrid readStageGrid(const std::string& path) {
    recordFile file;
    file.open("r", path);
    stageGrid grid;
    std::vector<std::string> fields;
    // The final call only delivers the empty field of the end of the file.
    while (!file.readRecord(fields)) {
        std::vector<std::int32_t> row;
        row.reserve(fields.size());
        for (const std::string& field : fields) row.push_back(textToInt(field));
        grid.push_back(std::move(row));
        // Emptied after each row so the next readRecord call starts from an empty vector.
        fields.clear();
    }
    file.close();
    // A fatalError thrown here comes after close, so no file is left open.
    checkStageShape(path, grid);
    return grid;
}

std::vector<switchLine> readSwitchLines(int stageNumber, int gridColumns, int gridRows) {
    return readSwitchLines(stages::gimmickPath(stageNumber), gridColumns, gridRows);
}

// Line counts records from 1, only for messages. Fields past the fourth are ignored. The bounds
// are half-open, so with gridColumns 30 a column of 29 is accepted and 30 throws.
std::vector<switchLine> readSwitchLines(const std::string& path, int gridColumns, int gridRows) {
    std::vector<switchLine> lines;
    recordFile file;
    file.open("r", path);
    std::vector<std::string> fields;
    int line = 0;
    while (!file.readRecord(fields)) {
        ++line;
        if (fields.size() < 4) throw fatalError(path + ": " + intToText(line) + "行目の項目が4つありません");
        switchLine action;
        // Stored as text, without textToInt, unlike the other three fields.
        action.switchColumn = fields[0];
        action.value = textToInt(fields[1]);
        action.column = textToInt(fields[2]);
        action.row = textToInt(fields[3]);
        // A switch must never write outside the stage.
        if (action.column < 0 || action.column >= gridColumns || action.row < 0 || action.row >= gridRows) {
            throw fatalError(path + ": " + intToText(line) + "行目のセル(" + intToText(action.column) + "," +
                             intToText(action.row) + ")がステージの外です");
        }
        lines.push_back(std::move(action));
        fields.clear();
    }
    file.close();
    return lines;
}

// Example: rows {1,0,12} and {3} give "1,0,12\r\n3\r\n". An empty grid gives "", and an empty row
// gives a bare "\r\n".
std::string stageGridText(const stageGrid& grid) {
    std::string text;
    for (const auto& row : grid) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) text += ',';
            text += std::to_string(row[c]);
        }
        text += "\r\n";
    }
    return text;
}

// Example: {"3", 5, 2, 12} gives "3,5,2,12\r\n". switchColumn is written exactly as stored, so its
// text form survives a round trip.
std::string switchLinesText(const std::vector<switchLine>& lines) {
    std::string text;
    for (const switchLine& line : lines) {
        text += line.switchColumn + ',' + std::to_string(line.value) + ',' + std::to_string(line.column) + ',' +
                std::to_string(line.row) + "\r\n";
    }
    return text;
}

stageSave writeStageFiles(const std::string& mapPath, const std::string& gimmickPath, const stageGrid& grid,
                          const std::vector<switchLine>& lines) {
    // Appended to every failure up to the map commit, since neither real file has been touched by
    // then.
    const std::string bothOld = "; " + mapPath + " and " + gimmickPath + " are as they were";
    outputFile map;
    outputFile gimmick;
    if (!map.open(mapPath)) return {false, map.error() + bothOld};
    if (!gimmick.open(gimmickPath)) return {false, gimmick.error() + bothOld};
    map.write(stageGridText(grid));
    gimmick.write(switchLinesText(lines));
    // Both streams are checked only after both writes, so a write failure in either is found
    // before anything is committed.
    if (!map.good()) return {false, map.error() + bothOld};
    if (!gimmick.good()) return {false, gimmick.error() + bothOld};
    if (!map.commit()) return {false, map.error() + bothOld};
    if (!gimmick.commit())
        return {false, gimmick.error() + "; " + mapPath + " is the new one, " + gimmickPath + " still the old one"};
    return {true, ""};
}

}  // namespace komorebi
