// SPDX-License-Identifier: MIT
// The short sounds that tell the player what happened: one cue per kind of
// event, each with its file and its place in the mix. Stages, menus and
// any screen play them through here.
#pragma once

#include <span>

namespace komorebi {

enum class soundCue {
    dropSquare,      // a square let go
    dropRamp,        // a ramp let go
    landSquare,      // a square came to rest
    landRamp,        // a ramp came to rest
    refused,         // a click with every block in use
    speedStep,       // her footstep on a speed tile
    failBump,        // she walked into a wall, a block or a waiting meteor
    failCrush,       // a block, a meteor or a rock came down on her, or a rock ran her over
    failFall,        // she fell off the bottom of the screen
    failTrip,        // she tripped over a stone
    centreSign,      // she reached a centre sign
    stageClear,      // she walked out of the stage
    switchPressed,   // a switch went down
    rockRolls,       // a rock started to roll
    meteorFalls,     // a meteor started to fall
    trapSprings,     // a trap sprang on her
    groundGivesWay,  // fake ground gave way under her
    menuMove,        // a menu's choice moved to another item
    menuChoose,      // a menu item was chosen
};

struct cueSound {
    soundCue cue;
    const char* path;  // under the data folder's parent, as every sound
    int volume;        // 0-255, as the platform's sound volume; the player's sound level applies on top
};

// Every cue, in the order of soundCue.
std::span<const cueSound> cueSounds();
const cueSound& soundOf(soundCue cue);

void playCue(soundCue cue);

// A menu's sound: a tick when the highlighted item changes to another item,
// none while it rests or points at nothing, none for the item found on the
// first look (the pointer did not move onto it).
class menuSounds {
public:
    static constexpr int noItem = -1;
    void highlight(int item);
    void choose() const { playCue(soundCue::menuChoose); }
    void reset() { seen_ = false; }

private:
    bool seen_ = false;
    int item_ = noItem;
};

}  // namespace komorebi
