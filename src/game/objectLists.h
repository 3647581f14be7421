// SPDX-License-Identifier: MIT
// The stage's objects: its gimmicks and the blocks the player placed.
#pragma once

#include <vector>

#include "game/cell.h"
#include "game/stageObject.h"

namespace komorebi {

inline constexpr int maxPlacedObjects = 8;

// How far one showing of the objects got in a frame: the gimmicks it went
// through (from the front of the list), and whether a sprung trap's strip
// ended it before the placed blocks and the counter.
struct objectShowing {
    int gimmicks = 0;
    bool cutByTrap = false;
};

class objectLists {
public:
    // Rebuilds both lists for a (re)started stage.
    void build(const stageGrid& grid, int checkpointX);

    // Advances the animations of the objects a showing of the frame goes
    // through (pass 0, and pass 1 while she is failing) and records it.
    // Returns true when a sprung trap's animation has run to its end.
    bool animateObjects(int viewRight, int pass);

    void placeObject(objectKind kind, float x, float y, float targetY);
    void triggerGimmick(int index);

    void moveObjects(int viewLeft, int viewRight, float heroineX);
    void settleObjects(const stageGrid& grid, int viewRight);
    // Column of the last switch pressed in this call, or -1.
    int resolveContacts(int viewRight);

    // Blocks the counter shows as still to place.
    int remainingBlocks() const;

    // Equal lists behave alike from now on; what was shown does not count.
    bool operator==(const objectLists& other) const {
        return gimmicks == other.gimmicks && placedObjects == other.placedObjects;
    }

    std::vector<stageObject> gimmicks;
    std::vector<stageObject> placedObjects;
    objectShowing shown[2];
};

}  // namespace komorebi
