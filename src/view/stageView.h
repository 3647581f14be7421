// SPDX-License-Identifier: MIT
// How a stage in play looks: the terrain, the objects, the block counter,
// the block preview and the heroine, drawn from the rules' state in the
// order the game has always drawn them.
#pragma once

#include <array>

#include "game/stageInPlay.h"
#include "resource/imageTable.h"
#include "view/background.h"

namespace komorebi {

// Draws rows 0..15 and columns [firstColumn, lastColumn) shifted by viewLeft.
void drawTerrain(const imageTable& images, const stageGrid& grid, int firstColumn, int lastColumn, int viewLeft);

// Terrain picture key of a cell, or nullptr when the cell draws nothing.
const char* terrainKey(cell code);

class stageView {
public:
    // The pictures are looked up once; the table must hold the play-through's.
    explicit stageView(const imageTable& images);

    // The whole frame: background, terrain, objects, preview, heroine (and
    // the objects once more over her while she is failing).
    void draw(const stageInPlay& play, const background& scenery) const;

private:
    void drawObjects(const stageInPlay& play, int pass) const;
    void drawCounter(int remaining) const;

    const imageTable* images_;  // not owned
    std::array<const imageEntry*, objectLookCount> looks_{};
    std::array<const imageEntry*, heroAnimCount> poses_{};
    std::array<const imageEntry*, maxPlacedObjects + 1> digits_{};
    const imageEntry* ghost_ = nullptr;
    const imageEntry* counterIcon_ = nullptr;
};

}  // namespace komorebi
