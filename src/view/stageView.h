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

// The picture under key (first frame of a strip) centred on (x, y), and in the
// second forest its evening picture over it.
void drawObjectPicture(const imageTable& images, const char* key, float x, float y, bool evening);

class stageView {
public:
    // The pictures are looked up once; the table must hold the play-through's.
    explicit stageView(const imageTable& images);

    // The whole frame: background, terrain, objects, preview, heroine (and
    // the objects once more over her while she is failing).
    void draw(const stageInPlay& play, const background& scenery) const;

private:
    void drawObjects(const stageInPlay& play, int pass, bool evening) const;
    void drawLook(objectLook look, int frame, float x, float y, bool evening) const;
    void drawCounter(int remaining) const;

    const imageTable* images_;  // not owned
    std::array<const imageEntry*, objectLookCount> looks_{};
    // Drawn over the look in the second forest; nullptr where a look has none.
    std::array<const imageEntry*, objectLookCount> eveningLooks_{};
    std::array<const imageEntry*, heroAnimCount> poses_{};
    std::array<const imageEntry*, maxPlacedObjects + 1> digits_{};
    const imageEntry* ghost_ = nullptr;
    const imageEntry* counterIcon_ = nullptr;
};

}  // namespace komorebi
