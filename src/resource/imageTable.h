// SPDX-License-Identifier: MIT
// Pictures by key, drawn centred on a point, optionally animated through a
// horizontal strip of equal cells.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "resource/edition.h"
#include "resource/pictureList.h"

namespace komorebi {

struct imageEntry {
    int handle = -1;
    int maxFrame = 0;       // animation length in frames; 0 for a still picture
    int cellCount = 0;      // cells in the strip
    int framesPerCell = 0;  // maxFrame / cellCount
    int cellWidth = 0;      // given as the strip width; becomes the cell width
    int height = 0;
};

// Byte order of the keys, as std::less<std::string>, but taking any text
// type without building a string and comparing short keys inline: keys are
// looked up many times a frame.
struct imageKeyLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        const std::size_t common = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < common; ++i) {
            const auto x = static_cast<unsigned char>(a[i]);
            const auto y = static_cast<unsigned char>(b[i]);
            if (x != y) return x < y;
        }
        return a.size() < b.size();
    }
};

// Owns its pictures: whatever is still registered when the table goes is
// deleted then, in key order. Not copied (two tables would delete one
// picture twice); moving hands the pictures over.
class imageTable : public std::map<std::string, imageEntry, imageKeyLess> {
public:
    imageTable() = default;
    imageTable(const imageTable&) = delete;
    imageTable& operator=(const imageTable&) = delete;
    imageTable(imageTable&& other) noexcept : map(std::move(other)) { other.clear(); }
    imageTable& operator=(imageTable&& other) noexcept;
    ~imageTable();
};

// Loads directory + "/" + file, validates the numbers and inserts the entry
// under key. The caller's entry receives the handle and computed fields.
void registerImage(const std::string& key, const std::string& directory, imageTable& table,
                   const std::string& file, imageEntry& entry);

// Convenience for registration tables: a still picture or a strip.
void registerImage(imageTable& table, const std::string& key, const std::string& directory,
                   const std::string& file, int width, int height, int maxFrame = 0, int cellCount = 0);

// Registers each picture of a list, in its order, each read from the
// edition's file for it.
void registerPictures(imageTable& table, std::span<const pictureEntry> pictures, const dataEdition& edition = {});

// Draws key centred on (x, y); advances an animated picture's counter first.
// Returns true once the animation has reached its last frame.
bool drawImage(const imageTable& table, std::string_view key, int& counter, float x, float y, bool mirror);

// drawImage in two steps, for callers that draw one key many times a frame:
// the lookup (a fatal error for a key not in the table) and the drawing.
const imageEntry& findImage(const imageTable& table, std::string_view key);
bool drawEntry(const imageEntry& entry, int& counter, float x, float y, bool mirror);

// Draws the given frame of key's strip centred on (x, y), leaving every
// counter alone: for pictures whose animation the rules keep.
void drawImageFrame(const imageTable& table, std::string_view key, int frame, float x, float y, bool mirror);
void drawEntryFrame(const imageEntry& entry, int frame, float x, float y, bool mirror);

// Deletes every picture of the table, in key order, and empties it: at a
// chosen moment rather than when the table goes.
void releaseImages(imageTable& table);

}  // namespace komorebi
