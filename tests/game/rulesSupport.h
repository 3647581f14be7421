// SPDX-License-Identifier: MIT
// Stage grids built in memory for the rules' tests: no files, no platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "resource/stageFiles.h"

namespace komorebi::test {

// An empty grid of the given size.
inline stageGrid emptyGrid(int columns, int rows) {
    return stageGrid(static_cast<std::size_t>(rows), std::vector<std::int32_t>(static_cast<std::size_t>(columns), 0));
}

inline void setCell(stageGrid& grid, int column, int row, int code) {
    grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = code;
}

inline void fillRow(stageGrid& grid, int row, int firstColumn, int lastColumn, int code) {
    for (int c = firstColumn; c <= lastColumn; ++c) setCell(grid, c, row, code);
}

// columns x 16, start sign at (1, 13): she starts at x 48, y 432, her feet on
// the ground of row 14 with earth below it.
inline stageGrid flatStage(int columns) {
    stageGrid grid = emptyGrid(columns, 16);
    setCell(grid, 1, 13, 5);
    fillRow(grid, 14, 0, columns - 1, 1);
    fillRow(grid, 15, 0, columns - 1, 2);
    return grid;
}

inline stageGrid withCell(stageGrid grid, int column, int row, int code) {
    setCell(grid, column, row, code);
    return grid;
}

}  // namespace komorebi::test
