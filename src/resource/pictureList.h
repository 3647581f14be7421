// SPDX-License-Identifier: MIT
// Every picture the game reads, with the size and strip it is registered
// with. The game, the data check and the tests all read these lists; the
// content generator (tools/content) draws the pictures at the same sizes.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace komorebi {

struct pictureEntry {
    const char* key;
    const char* directory;
    const char* file;
    int width;  // the whole strip for an animation
    int height;
    int maxFrame;   // animation length in frames; 0 for a still picture
    int cellCount;  // cells in the strip
};

// Each scene's pictures, in registration order.
std::span<const pictureEntry> logoPictures();
std::span<const pictureEntry> titlePictures();
std::span<const pictureEntry> gamePlayPictures();
std::span<const pictureEntry> endingPictures();
// The play-through's words beside the stage: failure causes, stage cleared.
std::span<const pictureEntry> playNoticePictures();

// The stone, switch, rock and traps in the evening forest's colours.
std::span<const pictureEntry> eveningPictures();

// The evening picture drawn over the day picture registered under key in the
// second forest, or nullptr for a picture that has none.
const char* eveningKey(std::string_view key);

// The selection frame is loaded whole, not registered, and drawn stretched
// over whichever button it frames: any size will do (width and height 0).
const pictureEntry& selectFramePicture();

// The title's bonus pack button, registered only when the title offers it.
const pictureEntry& bonusButtonPicture();

// The title's continue button, shown only when there is progress to continue.
const pictureEntry& continuePicture();

// Every picture file once (the first entry naming it): logo, title, the
// continue button, the selection frame, the bonus button, play-through, its notices, the
// evening pictures, ending.
std::vector<pictureEntry> everyPicture();

// directory + "/" + file.
std::string picturePath(const pictureEntry& picture);

// The play-through picture registered under key; a fatal error for an unknown key.
const pictureEntry& gamePlayPicture(std::string_view key);

}  // namespace komorebi
