// SPDX-License-Identifier: MIT
#include "play/practiceTimeline.h"

#include <algorithm>

namespace komorebi {

void practiceTimeline::keep(const stageInPlay& play, const background& scenery, const practiceTally& tally) {
    // Moments are kept only at frame counts 0, 30, 60 and so on. Since tallyFrame stops the count
    // while she fails, without the failing check the same count would be kept again on every
    // failing frame.
    if (play.her.failing || tally.frames % every != 0) return;
    moments_.push_back({play, scenery, tally});
}

// With 5 moments the offer is 2; with fewer than 3, the first moment.
int practiceTimeline::offered() const {
    // tally.frames counts the frames before the moment: a second is two moments back.
    return std::max(0, static_cast<int>(moments_.size()) - 3);
}

std::size_t practiceTimeline::bytes() const {
    // The vector's own slots, then what each copy holds on the heap: grid rows, the spare slots of
    // the row vector, switches, objects and the scenery's key strings.
    std::size_t total = moments_.capacity() * sizeof(practiceMoment);
    for (const practiceMoment& moment : moments_) {
        for (const auto& row : moment.play.grid) total += sizeof(row) + row.capacity() * sizeof(row[0]);
        total += moment.play.grid.capacity() * sizeof(moment.play.grid[0]) - moment.play.grid.size() * sizeof(moment.play.grid[0]);
        total += moment.play.switches.capacity() * sizeof(switchAction);
        total += (moment.play.objects.gimmicks.capacity() + moment.play.objects.placedObjects.capacity()) * sizeof(stageObject);
        total += moment.scenery.frontKey.capacity() + moment.scenery.middleKey.capacity() + moment.scenery.farKey.capacity();
    }
    return total;
}

}  // namespace komorebi
