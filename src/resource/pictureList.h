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

struct pictureSpec {
    const char* key;
    const char* directory;
    const char* file;
    int width;  // the whole strip for an animation
    int height;
    int maxFrame;   // animation length in frames; 0 for a still picture
    int cellCount;  // cells in the strip
};

// Each scene's pictures, in registration order.
std::span<const pictureSpec> logoPictures();
std::span<const pictureSpec> titlePictures();
std::span<const pictureSpec> gamePlayPictures();
std::span<const pictureSpec> endingPictures();

// The selection frame is loaded whole, not registered, and drawn stretched
// over whichever button it frames: any size will do (width and height 0).
const pictureSpec& selectFramePicture();

// The title's bonus pack button, registered only when the title offers it.
const pictureSpec& bonusButtonPicture();

// The title's continue button, shown only when there is progress to continue.
const pictureSpec& continuePicture();

// Every picture file once (the first entry naming it): logo, title, the
// continue button, the selection frame, the bonus button, play-through, ending.
std::vector<pictureSpec> everyPicture();

// directory + "/" + file.
std::string picturePath(const pictureSpec& picture);

// The play-through picture registered under key; a fatal error for an unknown key.
const pictureSpec& gamePlayPicture(std::string_view key);

}  // namespace komorebi
