// SPDX-License-Identifier: MIT
// The hash of a stage in play: the solver and the stage report tell positions apart by it.
#include "game/stageInPlay.h"

#include "platform/fnvHash.h"

namespace komorebi {

namespace {

// The state's hash over the bytes of its plain values.
class hasher {
public:
    template <typename value>
    void add(const value& v) {
        hash_.add(v);
    }
    void addObject(const stageObject& o) {
        add(o.kind);
        add(o.state);
        add(o.look);
        add(o.frameCounter);
        add(o.speed);
        add(o.x);
        add(o.y);
        add(o.targetY);
        add(o.top);
        add(o.bottom);
        add(o.left);
        add(o.right);
    }
    std::uint64_t value() const { return hash_.value(); }

private:
    fnvHash hash_;
};

}  // namespace

std::uint64_t stageInPlay::hash() const {
    hasher h;
    h.add(lives);
    h.add(checkpointX);
    h.add(viewLeft);
    h.add(viewRight);
    h.add(her.faceLeft);
    h.add(her.animDone);
    h.add(her.falling);
    h.add(her.failing);
    h.add(her.onTriangle);
    h.add(her.onGimmick);
    h.add(her.anim);
    h.add(her.animCounter);
    h.add(her.x);
    h.add(her.y);
    h.add(her.walkSpeed);
    h.add(objects.gimmicks.size());
    for (const stageObject& o : objects.gimmicks) h.addObject(o);
    h.add(objects.placedObjects.size());
    for (const stageObject& o : objects.placedObjects) h.addObject(o);
    // The grid changes only where switches write: its size and those cells.
    h.add(grid.size());
    for (const switchAction& s : switches) {
        const auto row = static_cast<std::size_t>(s.row);
        const auto col = static_cast<std::size_t>(s.column);
        if (row < grid.size() && col < grid[row].size()) h.add(grid[row][col]);
    }
    return h.value();
}

}  // namespace komorebi
