// SPDX-License-Identifier: MIT
#include "dataCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/files/fileCheck.h"
#include "platform/headless/headlessPlatform.h"
#include "platform/screen.h"
#include "play/soundCues.h"
#include "resource/edition.h"
#include "resource/pictureList.h"
#include "resource/stageList.h"

namespace komorebi {
namespace {

namespace fs = std::filesystem;

struct expectedPicture {
    std::string path;  // relative to root
    int width;         // strip width for animations; 0: any size
    int height;
    int cells;         // 0 for a still picture
    bool opaque;       // covers the whole screen
};

// The pictures drawn over the whole screen (or the whole box): they must not be see-through.
constexpr const char* opaquePictures[] = {
    "data/graph/tmLogo/white_background.png",         "data/graph/title/title_background.png",
    "data/graph/gamaMain/bg/main_background1.png",    "data/graph/gamaMain/pause/black_background.png",
    "data/graph/gamaMain/gameover/white_background.png", "data/graph/etc/message_box.png",
};

// Sizes as the scenes register them.
std::vector<expectedPicture> expectedPictures() {
    std::vector<expectedPicture> expected;
    for (const pictureEntry& picture : everyPicture()) {
        const std::string path = picturePath(picture);
        bool opaque = false;
        for (const char* each : opaquePictures) opaque = opaque || path == each;
        expected.push_back({path, picture.width, picture.height, picture.cellCount, opaque});
    }
    return expected;
}

constexpr const char* sounds[] = {"data/se/team_logo.mp3", "data/se/v5.mp3",   "data/se/n43.mp3",
                                  "data/se/title.mp3",     "data/se/game_over.mp3"};

// The record reader hands out at most this many bytes per line.
constexpr std::size_t maxLineBytes = 2047;
// Story text is drawn 16 pixels per full-width character on a 640-pixel
// screen, starting at x = 5 (opening) or x = 10 (ending).
constexpr std::size_t maxShownBytes = 2 * ((screenWidth - 10) / 16);
// The English story is typed a byte at a time, each letter 8 pixels wide.
constexpr std::size_t maxEnglishBytes = (screenWidth - 10) / 8;

using problemList = std::vector<std::string>;

// Reads a file as the game's loaders open it: a regular file of a sane size, never blocking.
// Reports "missing" only when there is nothing there; a FIFO, a device, a folder, a link
// loop or a file too large is named as what it is.
bool readChecked(const std::string& root, const std::string& rel, std::uint64_t limit, std::string& bytes,
                 problemList& problems) {
    std::string problem;
    if (readCheckedFile((fs::path(root) / rel).string(), limit, bytes, problem)) return true;
    problems.push_back(rel + (problem == describeErrno(ENOENT) ? ": missing" : ": cannot be read: " + problem));
    return false;
}

// The game's own loaders, headless: what they refuse, the game refuses.
class gameLoaders {
public:
    gameLoaders() {
        headlessPlatform::options options;
        options.render = false;
        platform_ = std::make_unique<headlessPlatform>(options);
        platform_->initialise();
    }
    bool pictureDecodes(const std::string& path) {
        const int handle = platform_->loadImage(path);
        if (handle == -1) return false;
        platform_->deleteImage(handle);
        return true;
    }
    bool soundDecodes(const std::string& path) {
        const int handle = platform_->loadSound(path);
        if (handle == -1) return false;
        platform_->deleteSound(handle);
        return true;
    }

private:
    std::unique_ptr<headlessPlatform> platform_;
};

std::uint32_t bigEndian32(const std::string& b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

void checkPicture(const std::string& root, const expectedPicture& expected, gameLoaders& loaders,
                  problemList& problems) {
    const std::string name = expected.path;
    std::string b;
    if (!readChecked(root, name, pictureFileLimit, b, problems)) {
        return;
    }
    const pngHeader png = readPngHeader(reinterpret_cast<const unsigned char*>(b.data()), b.size());
    if (!png.signature) {
        problems.push_back(name + ": not a PNG file (no PNG signature)");
        return;
    }
    // The first chunk must be IHDR, whole: 13 bytes of data after its length and type.
    if (!png.sized || b.size() < 8 + 8 + 13) {
        problems.push_back(name + ": PNG without a valid IHDR chunk");
        return;
    }
    const auto width = static_cast<long long>(png.width);
    const auto height = static_cast<long long>(png.height);
    const int colourType = png.colourType;
    if (width == 0 || height == 0) {
        problems.push_back(name + ": PNG of size 0");
        return;
    }
    if (width > pictureSideLimit || height > pictureSideLimit) {
        problems.push_back(name + ": declares " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels, more than the game decodes (" + std::to_string(pictureSideLimit) + " a side)");
        return;
    }
    // The whole image stream, decoded as the game decodes it.
    if (!loaders.pictureDecodes((fs::path(root) / name).string())) {
        problems.push_back(name + ": cannot be decoded (corrupt or truncated image data); the game refuses it");
    }
    if (expected.width != 0 && (width != expected.width || height != expected.height)) {
        problems.push_back(name + ": size " + std::to_string(width) + " x " + std::to_string(height) +
                           ", registered " + std::to_string(expected.width) + " x " + std::to_string(expected.height));
    }
    if (expected.cells != 0 && width % expected.cells != 0) {
        problems.push_back(name + ": width " + std::to_string(width) + " does not divide into " +
                           std::to_string(expected.cells) + " cells");
    }
    // Colour types 4 and 6 carry alpha; a tRNS chunk (before the image data)
    // makes any type see-through.
    bool hasAlpha = colourType == 4 || colourType == 6;
    for (std::size_t at = 8; at + 8 <= b.size();) {
        const std::string_view type = std::string_view(b).substr(at + 4, 4);
        if (type == "IDAT" || type == "IEND") {
            break;
        }
        hasAlpha = hasAlpha || type == "tRNS";
        at += 12 + std::size_t(bigEndian32(b, at));
    }
    if (expected.opaque && hasAlpha) {
        problems.push_back(name + ": covers the whole screen but has transparency");
    }
}

// Length of the MPEG audio frame whose header starts at b[at], or 0.
std::size_t mpegFrameLength(const std::string& b, std::size_t at) {
    if (at + 4 > b.size()) {
        return 0;
    }
    const auto h1 = std::uint8_t(b[at + 1]), h2 = std::uint8_t(b[at + 2]);
    if (std::uint8_t(b[at]) != 0xFF || (h1 & 0xE0) != 0xE0) {
        return 0;
    }
    const int version = (h1 >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const int layer = (h1 >> 1) & 3;    // 1: layer III
    const int bitrateIndex = h2 >> 4;
    const int rateIndex = (h2 >> 2) & 3;
    const int padding = (h2 >> 1) & 1;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return 0;
    }
    static constexpr int bitratesV1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static constexpr int bitratesV2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static constexpr int rates[] = {44100, 48000, 32000};
    const bool v1 = version == 3;
    const int bitrate = (v1 ? bitratesV1 : bitratesV2)[bitrateIndex] * 1000;
    const int rate = rates[rateIndex] >> (v1 ? 0 : (version == 2 ? 1 : 2));
    return static_cast<std::size_t>((v1 ? 144 : 72) * bitrate / rate + padding);
}

void checkSound(const std::string& root, const char* rel, gameLoaders& loaders, problemList& problems) {
    const std::string name = rel;
    std::string b;
    if (!readChecked(root, name, soundFileLimit, b, problems)) {
        return;
    }
    if (b.empty()) {
        problems.push_back(name + ": empty file");
        return;
    }
    std::size_t at = 0;
    if (b.size() >= 10 && b.compare(0, 3, "ID3") == 0) {
        // ID3v2: ten header bytes, then a size in four 7-bit bytes.
        at = 10 + ((std::size_t(b[6] & 0x7F) << 21) | (std::size_t(b[7] & 0x7F) << 14) |
                   (std::size_t(b[8] & 0x7F) << 7) | std::size_t(b[9] & 0x7F));
    }
    const std::size_t first = mpegFrameLength(b, at);
    if (first == 0) {
        problems.push_back(name + ": does not look like MP3 (no MPEG layer III frame header)");
        return;
    }
    // A real stream goes on with another frame right after the first.
    if (at + first < b.size() && mpegFrameLength(b, at + first) == 0) {
        problems.push_back(name + ": does not look like MP3 (the second frame header is missing)");
        return;
    }
    // The whole stream, decoded as the game decodes it.
    if (!loaders.soundDecodes((fs::path(root) / name).string())) {
        problems.push_back(name + ": cannot be decoded (no audio in it); the game refuses it");
    }
}

bool isLeadByte(std::uint8_t c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool isTrailByte(std::uint8_t c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Splits into lines the way the record reader reads them (CR LF ends a line;
// the last line may lack it) and reports anything the reader would choke on
// or that is not clean CP932. Returns false when the lines are unusable.
bool readLines(const std::string& name, const std::string& b, std::vector<std::string>& lines,
               problemList& problems) {
    bool clean = true;
    std::size_t start = 0;
    int lineNumber = 1;
    while (start < b.size()) {
        std::size_t end = b.find("\r\n", start);
        const bool terminated = end != std::string::npos;
        if (!terminated) {
            end = b.size();
        }
        std::string line = b.substr(start, end - start);
        const std::string where = name + ": line " + std::to_string(lineNumber);
        if (line.empty()) {
            problems.push_back(where + " is empty");
            clean = false;
        }
        if (line.find('\n') != std::string::npos) {
            problems.push_back(where + " holds a line feed without a carriage return");
            clean = false;
        }
        if (line.find('\r') != std::string::npos) {
            problems.push_back(where + " holds a carriage return without a line feed");
            clean = false;
        }
        if (line.size() > maxLineBytes) {
            problems.push_back(where + " is longer than " + std::to_string(maxLineBytes) + " bytes");
            clean = false;
        }
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto c = std::uint8_t(line[i]);
            if (isLeadByte(c)) {
                if (i + 1 >= line.size() || !isTrailByte(std::uint8_t(line[i + 1]))) {
                    problems.push_back(where + " is not valid CP932 at byte " + std::to_string(i + 1));
                    clean = false;
                    break;
                }
                ++i;
            } else if (c >= 0x80 && !(c >= 0xA1 && c <= 0xDF)) {
                problems.push_back(where + " is not valid CP932 at byte " + std::to_string(i + 1));
                clean = false;
                break;
            }
        }
        lines.push_back(std::move(line));
        start = terminated ? end + 2 : end;
        ++lineNumber;
    }
    return clean;
}

bool loadText(const std::string& root, const char* rel, std::vector<std::string>& lines, problemList& problems) {
    std::string b;
    if (!readChecked(root, rel, textFileLimit, b, problems)) {
        return false;
    }
    return readLines(rel, b, lines, problems);
}

// The English story: one byte per typed character, so printable ASCII only.
void checkEnglishLine(const std::string& where, const std::string& shown, problemList& problems) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto c = std::uint8_t(shown[i]);
        if (c < 0x20 || c > 0x7E) {
            problems.push_back(where + " holds a byte that is not a printable ASCII letter, at byte " +
                               std::to_string(i + 1));
            return;
        }
    }
    if (shown.size() > maxEnglishBytes) problems.push_back(where + " is wider than the screen");
}

void checkEnglishOpening(const std::string& root, problemList& problems) {
    const std::string rel = overlayPath("data/text/opening");
    std::vector<std::string> pages;
    if (!loadText(root, rel.c_str(), pages, problems)) return;
    if (pages.empty()) problems.push_back(rel + ": no page");
    for (std::size_t i = 0; i < pages.size(); ++i)
        checkEnglishLine(rel + ": page " + std::to_string(i + 1), pages[i], problems);
}

void checkOpening(const std::string& root, problemList& problems) {
    const char* rel = "data/text/opening";
    std::vector<std::string> pages;
    if (!loadText(root, rel, pages, problems)) {
        return;
    }
    if (pages.empty()) {
        problems.push_back(std::string(rel) + ": no page");
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string where = std::string(rel) + ": page " + std::to_string(i + 1);
        // Pages are revealed two bytes at a time; an odd last byte never shows.
        if (pages[i].size() % 2 != 0) {
            problems.push_back(where + " has an odd number of bytes (" + std::to_string(pages[i].size()) + ")");
        }
        if (pages[i].size() > maxShownBytes) {
            problems.push_back(where + " is wider than the screen");
        }
    }
}

void checkEnding(const std::string& root, language edition, problemList& problems) {
    const std::string relText = edition == language::japanese ? "data/text/ending" : overlayPath("data/text/ending");
    const char* rel = relText.c_str();
    std::vector<std::string> lines;
    if (!loadText(root, rel, lines, problems)) {
        return;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string where = std::string(rel) + ": line " + std::to_string(i + 1);
        if (edition == language::english) {
            // The marker byte is never shown.
            checkEnglishLine(where, lines[i].substr(0, lines[i].size() - 1), problems);
        } else if (lines[i].size() > maxShownBytes + 1) {
            problems.push_back(where + " is wider than the screen");
        }
    }
    // The first line's marker is never looked at; the first later line
    // marked 1 starts the walk, and the line read after it must be marked 2.
    std::size_t walk = 0;
    for (std::size_t i = 1; i < lines.size() && walk == 0; ++i) {
        if (lines[i].back() == '1') {
            walk = i;
        }
    }
    if (walk == 0) {
        problems.push_back(std::string(rel) + ": no line after the first is marked 1 (the walk never starts)");
    } else if (walk + 1 >= lines.size() || lines[walk + 1].back() != '2') {
        problems.push_back(std::string(rel) + ": line " + std::to_string(walk + 1) +
                           " is marked 1 but the next line is not marked 2 (the credits never start)");
    }
}

void checkStageFiles(const std::string& root, problemList& problems) {
    for (int n = 0; n < stages::count(); ++n) {
        for (const bool isMap : {true, false}) {
            const std::string rel = isMap ? stages::mapPath(n) : stages::gimmickPath(n);
            std::vector<std::string> lines;
            if (loadText(root, rel.c_str(), lines, problems) && lines.empty() && isMap) {
                problems.push_back(rel + ": a stage needs at least one row");
            }
        }
    }
}

}  // namespace

// The English overlay: each picture in it stands in for a Japanese one and
// is checked as that one; its stories are required; nothing else belongs there.
void checkEnglishOverlay(const std::string& root, gameLoaders& loaders, problemList& problems) {
    std::vector<std::string> known;
    for (expectedPicture expected : expectedPictures()) {
        expected.path = overlayPath(expected.path);
        known.push_back(expected.path);
        std::error_code error;
        const fs::file_status status = fs::symlink_status(fs::path(root) / expected.path, error);
        if (status.type() != fs::file_type::not_found) checkPicture(root, expected, loaders, problems);
    }
    known.push_back(overlayPath("data/text/opening"));
    known.push_back(overlayPath("data/text/ending"));
    checkEnglishOpening(root, problems);
    checkEnding(root, language::english, problems);
    const fs::path overlay = fs::path(root) / englishOverlayDir;
    std::error_code error;
    if (!fs::is_directory(overlay, error)) return;
    std::vector<std::string> strays;
    for (auto it = fs::recursive_directory_iterator(overlay, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->is_directory(error)) continue;
        const std::string rel = (fs::path(englishOverlayDir) / fs::relative(it->path(), overlay)).generic_string();
        if (std::find(known.begin(), known.end(), rel) == known.end()) strays.push_back(rel);
    }
    std::sort(strays.begin(), strays.end());
    for (const std::string& rel : strays)
        problems.push_back(rel + ": not a file the game reads (the overlay holds only pictures and stories of data/)");
}

std::vector<std::string> checkDataDirectory(const std::string& root) {
    problemList problems;
    gameLoaders loaders;
    for (const expectedPicture& expected : expectedPictures()) {
        checkPicture(root, expected, loaders, problems);
    }
    for (const char* rel : sounds) {
        checkSound(root, rel, loaders, problems);
    }
    for (const cueSound& cue : cueSounds()) {
        checkSound(root, cue.path, loaders, problems);
    }
    checkOpening(root, problems);
    checkEnding(root, language::japanese, problems);
    checkEnglishOverlay(root, loaders, problems);
    checkStageFiles(root, problems);
    return problems;
}

}  // namespace komorebi
