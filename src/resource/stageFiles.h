// SPDX-License-Identifier: MIT
// A stage as its files describe it: the cells of data/text/map_N and the
// switch lines of data/text/gimmick_N, read and checked, nothing more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace komorebi {

// Rows of cell codes, row 0 on top, as the stage file lists them.
using stageGrid = std::vector<std::vector<std::int32_t>>;

// One line of a gimmick file: when the switch in switchColumn is pressed,
// the cell (column, row) becomes value. The switch column is kept as the
// file writes it: only its plain decimal form names a column.
struct switchLine {
    std::string switchColumn;
    int value = 0;
    int column = 0;
    int row = 0;
};

// Reads the current pack's map_N, or the map file at path. Rejects files a
// stage cannot be played from.
stageGrid readStageGrid(int stageNumber);
stageGrid readStageGrid(const std::string& path);

// Reads the current pack's gimmick_N, or the gimmick file at path, in file
// order, checked against a grid of the given size.
std::vector<switchLine> readSwitchLines(int stageNumber, int gridColumns, int gridRows);
std::vector<switchLine> readSwitchLines(const std::string& path, int gridColumns, int gridRows);

// The files' bytes as the game's own files are written: fields joined by
// commas, every line ended by CR LF, so that a stage read and written back
// unchanged is the same file.
std::string stageGridText(const stageGrid& grid);
std::string switchLinesText(const std::vector<switchLine>& lines);

// The longest line the game's record reader takes whole; it splits longer ones.
inline constexpr std::size_t longestStageLine = 2047;

struct stageSave {
    bool saved = false;  // both files replaced
    std::string problem;  // else why, saying which file is old and which new
};

// Writes a stage's map and gimmick files. Both are written to temporary
// files beside them first and renamed into place only when both were
// written, the gimmick file last, so that a failure leaves the old stage
// whole or, if only the last rename fails, says which file is new.
stageSave writeStageFiles(const std::string& mapPath, const std::string& gimmickPath, const stageGrid& grid,
                          const std::vector<switchLine>& lines);

}  // namespace komorebi
