// SPDX-License-Identifier: MIT
#include "resource/imageTable.h"

#include "platform/fatalError.h"
#include "platform/platformAccess.h"
#include "resource/intToText.h"

namespace komorebi {

namespace {

// Checks an entry's numbers and fills in its derived fields; any bad value is a fatal error naming
// the field, so a picture with bad numbers is never drawn.
void validate(imageEntry& entry) {
    if (entry.height < 1) throw fatalError(std::string("画像情報設定値エラー：縦幅：") + intToText(entry.height));
    // A still picture: cell fields are zeroed whatever was given, and the strip width stays the
    // drawn width.
    if (entry.maxFrame == 0) {
        entry.cellCount = 0;
        entry.framesPerCell = 0;
        if (entry.cellWidth < 1) throw fatalError(std::string("画像情報設定値エラー：横幅：") + intToText(entry.cellWidth));
        return;
    }
    if (entry.maxFrame < 0) throw fatalError(std::string("画像情報設定値エラー：MAXフレーム：") + intToText(entry.maxFrame));
    if (entry.cellCount < 1) throw fatalError(std::string("画像情報設定値エラー：コマ数：") + intToText(entry.cellCount));
    // Integer division, e.g. maxFrame 60 and cellCount 4 give 15 frames per cell; maxFrame 3 with
    // cellCount 4 gives 0 and is refused below.
    entry.framesPerCell = entry.maxFrame / entry.cellCount;
    if (entry.framesPerCell < 1)
        throw fatalError(std::string("画像情報設定値エラー：1フレーム毎コマ計算結果：") + intToText(entry.framesPerCell));
    // Compared with frames per cell, not with the cell count: kept as players' data expects.
    if (entry.cellWidth < entry.framesPerCell)
        throw fatalError(std::string("画像情報設定値エラー：横幅：") + intToText(entry.cellWidth));
    // From strip width to cell width, e.g. a 240-wide strip of 4 cells gives 60.
    entry.cellWidth = entry.cellWidth / entry.cellCount;
}

// Load, then validate, then check the key: the entry stored is a copy taken after validate has
// filled it in, so the caller's entry and the table's agree.
void registerPath(const std::string& key, const std::string& path, imageTable& table, imageEntry& entry) {
    entry.handle = plat().loadImage(path);
    if (entry.handle == -1) throw fatalError(std::string("画像読み込みエラー:") + path + "を読み込めませんでした");
    validate(entry);
    if (table.count(key) != 0) throw fatalError(std::string("画像識別名が重複しています：") + key);
    table.emplace(key, entry);
}

// The handle stays -1 until registerPath loads the picture.
imageEntry entryOfSize(int width, int height, int maxFrame, int cellCount) {
    imageEntry entry;
    entry.cellWidth = width;
    entry.height = height;
    entry.maxFrame = maxFrame;
    entry.cellCount = cellCount;
    return entry;
}

}  // namespace

void registerImage(const std::string& key, const std::string& directory, imageTable& table,
                   const std::string& file, imageEntry& entry) {
    registerPath(key, directory + "/" + file, table, entry);
}

void registerImage(imageTable& table, const std::string& key, const std::string& directory,
                   const std::string& file, int width, int height, int maxFrame, int cellCount) {
    imageEntry entry = entryOfSize(width, height, maxFrame, cellCount);
    registerImage(key, directory, table, file, entry);
}

// A fatal error stops the loop at that picture; those already registered stay in the table.
void registerPictures(imageTable& table, std::span<const pictureEntry> pictures, const dataEdition& edition) {
    for (const pictureEntry& picture : pictures) {
        imageEntry entry = entryOfSize(picture.width, picture.height, picture.maxFrame, picture.cellCount);
        registerPath(picture.key, edition.path(picturePath(picture)), table, entry);
    }
}

// imageKeyLess is transparent, so a string_view key is looked up without building a std::string.
const imageEntry& findImage(const imageTable& table, std::string_view key) {
    const auto found = table.find(key);
    if (found == table.end()) throw fatalError(std::string("描画エラー：") + std::string(key) + "に対する画像が存在しません");
    return found->second;
}

void drawEntryFrame(const imageEntry& entry, int frame, float x, float y, bool mirror) {
    // Cell index times cell width, e.g. frame 31 with 15 frames per 60-wide cell gives cell 2, x
    // 120; a still picture uses the whole image from x 0.
    const int sourceX = entry.maxFrame != 0 ? (frame / entry.framesPerCell) * entry.cellWidth : 0;
    // Halved as an int before converting, so a 61-wide cell is placed 30 to the left of x.
    const float left = x - static_cast<float>(entry.cellWidth / 2);
    const float top = y - static_cast<float>(entry.height / 2);
    plat().drawRegion(left, top, sourceX, 0, entry.cellWidth, entry.height, entry.handle, 1, mirror ? 1 : 0);
}

// The counter is advanced before drawing, so a counter at 0 draws frame 1; once clamped at
// maxFrame - 1 every later call returns true again. A still picture never touches the counter and
// always returns false.
bool drawEntry(const imageEntry& entry, int& counter, float x, float y, bool mirror) {
    bool done = false;
    if (entry.maxFrame != 0) {
        ++counter;
        if (counter >= entry.maxFrame) {
            counter = entry.maxFrame - 1;
            done = true;
        }
    }
    drawEntryFrame(entry, counter, x, y, mirror);
    return done;
}

void drawImageFrame(const imageTable& table, std::string_view key, int frame, float x, float y, bool mirror) {
    drawEntryFrame(findImage(table, key), frame, x, y, mirror);
}

bool drawImage(const imageTable& table, std::string_view key, int& counter, float x, float y, bool mirror) {
    return drawEntry(findImage(table, key), counter, x, y, mirror);
}

void releaseImages(imageTable& table) {
    for (auto& item : table) plat().deleteImage(item.second.handle);
    table.clear();
}

// This table's own pictures are deleted before the other's are taken over; other is emptied so its
// destructor deletes none of them.
imageTable& imageTable::operator=(imageTable&& other) noexcept {
    if (this != &other) {
        if (hasPlatform()) releaseImages(*this);
        map::operator=(std::move(other));
        other.clear();
    }
    return *this;
}

imageTable::~imageTable() {
    // A test's table may outlive its platform: then nothing is left to delete through.
    if (hasPlatform()) releaseImages(*this);
}

}  // namespace komorebi
