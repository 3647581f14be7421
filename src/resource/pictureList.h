// Every picture the game registers, with the size and strip it is
// registered with. The game, the data check and the tests all read this list.
#pragma once

#include <span>
#include <string_view>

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

// The pictures of a play-through, in registration order.
std::span<const pictureSpec> gamePlayPictures();

// The play-through picture registered under key; a fatal error for an unknown key.
const pictureSpec& gamePlayPicture(std::string_view key);

}  // namespace komorebi
