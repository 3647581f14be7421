// Pictures by key, drawn centred on a point, optionally animated through a
// horizontal strip of equal cells.
#pragma once

#include <map>
#include <string>

namespace komorebi {

struct imageEntry {
    int handle = -1;
    int maxFrame = 0;       // animation length in frames; 0 for a still picture
    int cellCount = 0;      // cells in the strip
    int framesPerCell = 0;  // maxFrame / cellCount
    int cellWidth = 0;      // given as the strip width; becomes the cell width
    int height = 0;
};

using imageTable = std::map<std::string, imageEntry>;

// Loads directory + "/" + file, validates the numbers and inserts the entry
// under key. The caller's entry receives the handle and computed fields.
void registerImage(const std::string& key, const std::string& directory, imageTable& table,
                   const std::string& file, imageEntry& entry);

// Convenience for registration tables: a still picture or a strip.
void registerImage(imageTable& table, const std::string& key, const std::string& directory,
                   const std::string& file, int width, int height, int maxFrame = 0, int cellCount = 0);

// Draws key centred on (x, y); advances an animated picture's counter first.
// Returns true once the animation has reached its last frame.
bool drawImage(const imageTable& table, const std::string& key, int& counter, float x, float y, bool mirror);

// Deletes every picture of the table and empties it.
void releaseImages(imageTable& table);

}  // namespace komorebi
