// SPDX-License-Identifier: MIT
// The picture lists against the pictures committed in data/: the content
// generator writes them at its own sizes, the game registers them at the
// lists' sizes, and the two must agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/files/fileCheck.h"
#include "resource/edition.h"
#include "resource/pictureList.h"

namespace komorebi::test {
namespace {

namespace fs = std::filesystem;

struct pngSize {
    long width = -1;
    long height = -1;
};

// The size written in the IHDR chunk, which always comes first.
pngSize sizeOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return {};
    const pngHeader png = readPngHeader(head, sizeof head);
    if (!png.sized) return {};
    return {static_cast<long>(png.width), static_cast<long>(png.height)};
}

const fs::path dataRoot = fs::path(KOMOREBI_SOURCE_DIR);

TEST(pictureList, everyPictureOnDiskIsListedAtItsSize) {
    std::map<std::string, pictureEntry> listed;
    for (const pictureEntry& picture : everyPicture()) listed.emplace(picturePath(picture), picture);
    int seen = 0;
    int english = 0;
    for (const auto& item : fs::recursive_directory_iterator(dataRoot / "data")) {
        if (item.path().extension() != ".png") continue;
        std::string rel = fs::relative(item.path(), dataRoot).generic_string();
        // The English overlay's pictures stand in for the Japanese ones of the same name, at their size.
        const std::string overlay = std::string(englishOverlayDir) + "/";
        if (rel.rfind(overlay, 0) == 0) {
            rel = "data/" + rel.substr(overlay.size());
            ++english;
        } else {
            ++seen;
        }
        const auto found = listed.find(rel);
        ASSERT_NE(found, listed.end()) << rel << " is in data/ but in no picture list";
        const pngSize size = sizeOf(item.path());
        ASSERT_GT(size.width, 0) << rel << ": not a readable PNG";
        if (found->second.width == 0) continue;  // any size
        EXPECT_EQ(size.width, found->second.width) << rel;
        EXPECT_EQ(size.height, found->second.height) << rel;
    }
    // And the other way round: nothing listed is missing.
    EXPECT_EQ(seen, static_cast<int>(listed.size()));
    EXPECT_GT(english, 0);
}

// A file registered by two scenes is registered at one size.
TEST(pictureList, aFileNamedTwiceHasOneSize) {
    std::map<std::string, const pictureEntry*> first;
    int shared = 0;
    for (const auto list : {logoPictures(), titlePictures(), gamePlayPictures(), playNoticePictures(), eveningPictures(),
                            endingPictures()}) {
        for (const pictureEntry& picture : list) {
            const auto [at, added] = first.emplace(picturePath(picture), &picture);
            if (added) continue;
            ++shared;
            EXPECT_EQ(at->second->width, picture.width) << at->first;
            EXPECT_EQ(at->second->height, picture.height) << at->first;
            EXPECT_EQ(at->second->maxFrame, picture.maxFrame) << at->first;
            EXPECT_EQ(at->second->cellCount, picture.cellCount) << at->first;
        }
    }
    EXPECT_GT(shared, 0);  // the ending shares the forest and the heroine with the play-through
}

TEST(pictureList, keysAreUniqueWithinEachList) {
    for (const auto list : {logoPictures(), titlePictures(), gamePlayPictures(), playNoticePictures(), eveningPictures(),
                            endingPictures()}) {
        std::map<std::string, int> keys;
        for (const pictureEntry& picture : list) EXPECT_EQ(++keys[picture.key], 1) << picture.key;
    }
}

// Each evening picture is drawn over a day picture of the play-through at the
// same place and cell: it has that picture's size and strip, and every one of
// them is drawn over exactly one day picture.
TEST(pictureList, eachEveningPictureHasTheSizeAndStripOfTheDayPictureUnderIt) {
    std::map<std::string, int> covered;
    for (const pictureEntry& day : gamePlayPictures()) {
        const char* evening = eveningKey(day.key);
        if (evening == nullptr) continue;
        const pictureEntry* found = nullptr;
        for (const pictureEntry& picture : eveningPictures()) {
            if (std::string(picture.key) == evening) found = &picture;
        }
        ASSERT_NE(found, nullptr) << day.key << " -> " << evening;
        ++covered[evening];
        EXPECT_EQ(found->width, day.width) << day.key;
        EXPECT_EQ(found->height, day.height) << day.key;
        EXPECT_EQ(found->maxFrame, day.maxFrame) << day.key;
        EXPECT_EQ(found->cellCount, day.cellCount) << day.key;
    }
    EXPECT_EQ(covered.size(), eveningPictures().size());
    for (const auto& [key, count] : covered) EXPECT_EQ(count, 1) << key;
    // The threats have one; the blocks, signs and meteor none.
    for (const char* key : {"stone", "switch", "rock", "trap", "trapAnim"}) EXPECT_NE(eveningKey(key), nullptr) << key;
    for (const char* key : {"square", "triangle", "signCenter", "meteo", "ground1", "", "stoneEvening"})
        EXPECT_EQ(eveningKey(key), nullptr) << key;
}

}  // namespace
}  // namespace komorebi::test
