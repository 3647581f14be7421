// The stage grid: rows of cell codes, 32 x 32 pixels per cell, row 0 on top.
#pragma once

#include <cstdint>
#include <vector>

#include "resource/imageTable.h"

namespace komorebi {

using stageGrid = std::vector<std::vector<std::int32_t>>;

inline constexpr int cellSize = 32;

namespace cell {
inline constexpr int empty = 0;
inline constexpr int ground1 = 1;
inline constexpr int ground2 = 2;
inline constexpr int fakeGround1 = 3;
inline constexpr int fakeGround2 = 4;
inline constexpr int signStart = 5;
inline constexpr int signCenter = 6;
inline constexpr int signEnd = 7;
inline constexpr int speedUp = 8;
inline constexpr int meteo = 9;
inline constexpr int rock = 10;
inline constexpr int stone = 11;
inline constexpr int switchCell = 12;
inline constexpr int trap = 13;
}  // namespace cell

// Cell index of a world coordinate: truncation toward zero, then / 32.
inline int cellOf(float coordinate) { return static_cast<int>(coordinate) / cellSize; }

// Terrain image key of a cell code, or nullptr when the code draws nothing.
const char* terrainKey(int code);

// Reads data/text/map_N. Rejects files a stage cannot be played from.
stageGrid readStageGrid(int stageNumber);

// Draws rows 0..15 and columns [firstColumn, lastColumn) shifted by viewLeft.
void drawTerrain(const imageTable& images, const stageGrid& grid, int firstColumn, int lastColumn, int viewLeft);
}  // namespace komorebi
