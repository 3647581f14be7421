// SPDX-License-Identifier: MIT
#include "play/soundCues.h"

#include <cstddef>

#include "platform/platformAccess.h"

namespace komorebi {

namespace {

// The mix. The files are all made equally loud (peak -3 dB); here each is set
// well under the stage music (played at 50), the frequent ones quietest, the
// ones that end or reward a try a little louder.
constexpr cueSound table[] = {
    {soundCue::dropSquare, "data/se/cue/drop_square.mp3", 40},
    {soundCue::dropRamp, "data/se/cue/drop_ramp.mp3", 40},
    {soundCue::landSquare, "data/se/cue/land_square.mp3", 64},
    {soundCue::landRamp, "data/se/cue/land_ramp.mp3", 56},
    {soundCue::refused, "data/se/cue/refused.mp3", 36},
    {soundCue::speedStep, "data/se/cue/speed_step.mp3", 36},
    {soundCue::failBump, "data/se/cue/fail_bump.mp3", 80},
    {soundCue::failCrush, "data/se/cue/fail_crush.mp3", 80},
    {soundCue::failFall, "data/se/cue/fail_fall.mp3", 60},
    {soundCue::failTrip, "data/se/cue/fail_trip.mp3", 72},
    {soundCue::centreSign, "data/se/cue/centre_sign.mp3", 56},
    {soundCue::stageClear, "data/se/cue/stage_clear.mp3", 72},
    {soundCue::switchPressed, "data/se/cue/switch.mp3", 64},
    {soundCue::rockRolls, "data/se/cue/rock_rolls.mp3", 64},
    {soundCue::meteorFalls, "data/se/cue/meteor_falls.mp3", 44},
    {soundCue::trapSprings, "data/se/cue/trap_springs.mp3", 80},
    {soundCue::groundGivesWay, "data/se/cue/ground_gives_way.mp3", 64},
    {soundCue::menuMove, "data/se/cue/menu_move.mp3", 32},
    {soundCue::menuChoose, "data/se/cue/menu_choose.mp3", 48},
};

// Holds only when each line's cue equals its index and the table ends with `menuChoose`. A new cue
// needs a line in the same place, and one after `menuChoose` needs this check changed.
constexpr bool inCueOrder() {
    for (std::size_t i = 0; i < std::size(table); ++i) {
        if (static_cast<std::size_t>(table[i].cue) != i) return false;
    }
    return std::size(table) == static_cast<std::size_t>(soundCue::menuChoose) + 1;
}
static_assert(inCueOrder(), "one line per cue, in the order of soundCue");

}  // namespace

// A span over the static table, valid for the whole run.
std::span<const cueSound> cueSounds() { return table; }

// Indexes directly, which the static_assert makes sound.
const cueSound& soundOf(soundCue cue) { return table[static_cast<std::size_t>(cue)]; }

// Each cue plays at its own volume from the table.
void playCue(soundCue cue) {
    const cueSound& sound = soundOf(cue);
    plat().playEffect(sound.path, sound.volume);
}

// The first call after construction or reset() records the item silently. The same item again is
// silent, and so is pointing at nothing, but that is stored: highlight(2), then -1, then 2 gives
// one tick on the last call.
void menuSounds::highlight(int item) {
    const bool first = !seen_;
    seen_ = true;
    if (item == item_) return;
    item_ = item;
    if (!first && item != noItem) playCue(soundCue::menuMove);
}

}  // namespace komorebi
