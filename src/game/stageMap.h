// The stage: its grid, its gimmicks and the blocks the player placed.
#pragma once

#include <vector>

#include "game/stageGrid.h"
#include "game/stageObject.h"
#include "resource/imageTable.h"

namespace komorebi {

inline constexpr int maxPlacedObjects = 8;

class stageMap {
public:
    explicit stageMap(const imageTable* images) : images(images) {}

    // Replaces the grid and rebuilds both lists for a (re)started stage.
    void build(const stageGrid& newGrid, int checkpointX);
    void setGrid(const stageGrid& newGrid) { grid = newGrid; }

    // Draws the gimmicks in view, every placed object and the counter.
    // Returns true when a sprung trap's animation has run to its end.
    bool drawObjects(int viewLeft, int viewRight);
    void drawCounter();

    void placeObject(int kind, float x, float y, float targetY);
    void triggerGimmick(int index);

    void moveObjects(int viewLeft, int viewRight, float heroineX);
    void settleObjects(int viewRight);
    // Column of the last switch pressed in this call, or -1.
    int resolveContacts(int viewRight);

    stageGrid grid;
    std::vector<stageObject> gimmicks;
    std::vector<stageObject> placedObjects;
    const imageTable* images;  // not owned

private:
    // The cell under a world point and its code; false when outside the grid.
    bool cellAt(float px, float py, int& column, int& row, int& code) const;
};

}  // namespace komorebi
