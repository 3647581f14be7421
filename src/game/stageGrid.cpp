/*
 * Loads a stage's grid of cell codes from its numbered text file, one record per row, refuses a
 * grid of the wrong shape, and draws the terrain cells in view. readStageGrid has to produce the
 * grid before drawTerrain can draw it. drawTerrain reads only the first 16 rows and the columns
 * asked for, shifted left by the view's offset.
 */
#include "game/stageGrid.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/input.h"
#include "resource/dataNames.h"
#include "resource/recordFile.h"

namespace komorebi {

namespace {

constexpr int minimumColumns = 20;  // one screen: narrower stages cannot scroll
constexpr int drawnRows = 16;

// Row 0 sets the width, and later rows may be longer but not shorter, so every column below row
// 0's width exists in every row. Each failure throws a string that names the file.
void checkStageShape(const std::string& path, const stageGrid& grid) {
    if (grid.empty()) throw path + ": ステージに行がありません";
    const std::size_t width = grid[0].size();
    for (std::size_t r = 1; r < grid.size(); ++r) {
        if (grid[r].size() < width)
            throw path + ": " + intToText(static_cast<int>(r) + 1) + "行目のセル数が1行目より少なくなっています";
    }
    if (width < minimumColumns) throw path + ": ステージの幅が20マス未満です";
}

}  // namespace

// Gives the picture key for a drawable terrain code, or null for any other code, which drawTerrain
// then skips.
const char* terrainKey(int code) {
    switch (code) {
        case cell::ground1:
            return "ground1";
        case cell::ground2:
            return "ground2";
        case cell::fakeGround1:
            return "fakeGround1";
        case cell::fakeGround2:
            return "fakeGround2";
        case cell::signStart:
            return "signStart";
        case cell::signEnd:
            return "signEnd";
        case cell::speedUp:
            return "speedUp";
        default:
            return nullptr;
    }
}

stageGrid readStageGrid(int stageNumber) {
    // For stage 3, this is the file named by the prefix followed by 3, inside the text directory.
    const std::string path = std::string(names::textDir) + "/" + names::stageFilePrefix + intToText(stageNumber);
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
        fields.clear();
    }
    file.close();
    // The shape is checked only once the whole file has been read and closed.
    checkStageShape(path, grid);
    return grid;
}

void drawTerrain(const imageTable& images, const stageGrid& grid, int firstColumn, int lastColumn, int viewLeft) {
    int stillCounter = 0;
    // A screen holds a few hundred cells of only seven kinds: each key is looked up once.
    const imageEntry* entries[cell::trap + 1] = {};
    const int rows = static_cast<int>(grid.size());
    for (int r = 0; r < drawnRows && r < rows; ++r) {
        const std::vector<std::int32_t>& cells = grid[static_cast<std::size_t>(r)];
        const int first = std::max(firstColumn, 0);
        // The column range is clamped to this row's own length, so no read runs past its end.
        const int last = std::min(lastColumn, static_cast<int>(cells.size()));
        const float y = static_cast<float>(cellSize * r + 16);
        for (int c = first; c < last; ++c) {
            const int code = cells[static_cast<std::size_t>(c)];
            if (code <= cell::empty || code > cell::trap) continue;  // never a terrain picture
            const char* key = terrainKey(code);
            if (key == nullptr) continue;
            const imageEntry*& entry = entries[code];
            if (entry == nullptr) entry = &findImage(images, key);
            // Cell centres sit 16 px in from the corner, and subtracting the view's left offset
            // scrolls the x.
            drawEntry(*entry, stillCounter, static_cast<float>(cellSize * c + 16 - viewLeft), y, false);
        }
    }
}

}  // namespace komorebi
