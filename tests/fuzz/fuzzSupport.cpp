// SPDX-License-Identifier: MIT
#include "fuzzSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/platformAccess.h"
#include "platform/text/textCodec.h"

namespace komorebi::fuzz {

namespace fs = std::filesystem;

namespace {

// Creates the parent folders first, since copy_file does not, and overwrites any file already
// there; a copy error aborts the process, so a fixture that cannot be built stops fuzzing at once.
void copyOrDie(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) {
        std::fprintf(stderr, "fuzz fixture: cannot copy %s: %s\n", from.c_str(), error.message().c_str());
        std::abort();
    }
}

// Produces 16 CRLF-ended rows of 20 comma-separated codes: row 14 all 1, row 15 all 2, a single 5
// at row 13 column 1 and 0 elsewhere, so row 13 reads "0,5,0,…,0".
std::string plainStage() {
    std::string text;
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 20; ++c) {
            int code = 0;
            if (r == 13 && c == 1) code = 5;
            if (r == 14) code = 1;
            if (r == 15) code = 2;
            text += (c == 0 ? "" : ",") + std::to_string(code);
        }
        text += "\r\n";
    }
    return text;
}

}  // namespace

// Binary mode keeps NUL and CR bytes as given, and trunc drops the tail a longer earlier input
// left in the file; write errors are not checked.
void writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

const std::string& fixtureRoot() {
    // The lambda runs once, on the first call in the process, and later calls return the same
    // string; the process id in the name gives parallel fuzzing processes separate folders.
    static const std::string root = [] {
        const fs::path source = KOMOREBI_SOURCE_DIR;
        const fs::path dir = fs::temp_directory_path() / ("komorebi-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data/text");
        fs::create_directories(dir / "data/se");
        // One tiny picture serves every name of the real data folder.
        const fs::path dot = dir / "dot.png";
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface == nullptr || IMG_SavePNG(surface, dot.c_str()) != 0) std::abort();
        SDL_FreeSurface(surface);
        for (const auto& item : fs::recursive_directory_iterator(source / "data/graph")) {
            if (item.path().extension() != ".png") continue;
            copyOrDie(dot, dir / fs::relative(item.path(), source));
        }
        for (const char* sound : {"team_logo.mp3", "v5.mp3", "n43.mp3"}) {
            copyOrDie(source / "tests/fixtures/tone.mp3", dir / "data/se" / sound);
        }
        copyOrDie(source / "data/text/opening", dir / "data/text/opening");
        copyOrDie(source / "data/text/ending", dir / "data/text/ending");
        writeBytes((dir / "data/text/map_0").string(), plainStage());
        writeBytes((dir / "data/text/gimmick_0").string(), std::string());
        // Later relative paths such as "data/text/map_0" in the targets now resolve into this
        // folder, so a target must call fixtureRoot before writing its files.
        fs::current_path(dir);
        // libFuzzer ends by exit() after -max_total_time or -runs: leave no folder behind.
        static const auto* const made = new fs::path(dir);  // outlives the statics destroyed at exit
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(*made, ignored);
        });
        return dir.string();
    }();
    return root;
}

// Each NUL starts a new piece until parts pieces exist; after that NULs stay in the last piece,
// and missing pieces are padded as empty. With parts 3, "ab\0c\0d\0e" gives "ab", "c", "d\0e", and
// "ab" alone gives "ab", "", "".
std::vector<std::string> splitInput(const std::uint8_t* data, std::size_t size, std::size_t parts) {
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && pieces.size() < parts) {
            pieces.emplace_back();
        } else {
            pieces.back() += static_cast<char>(data[i]);
        }
    }
    pieces.resize(parts);
    return pieces;
}

fuzzPlatform::fuzzPlatform() : headlessPlatform([] {
    options opts;
    opts.render = false;
    opts.trace = false;
    return opts;
}()) {}

int fuzzPlatform::initialise() {
    if (started_) return 0;
    started_ = true;
    return headlessPlatform::initialise();
}

void fuzzPlatform::arm(const std::string& inputBytes, int frames) {
    events_.clear();
    next_ = 0;
    firstFrame_ = frame();
    setFrameLimit(frame() + frames);
    setMouse(0, 0);
    setButtons(0);
    setSpace(false);
    int at = 1;
    for (std::size_t i = 0; i + 4 <= inputBytes.size() && at <= frames; i += 4) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(inputBytes[i + k]); };
        // Byte 0 waits 0 to 47 frames; x and y scale 0..255 to 0..637 and 0..478; the low 3 bits
        // of byte 3 pick the action and bits 3 to 5 a hold of 1 to 8 frames. Example: byte 3 = 45
        // gives action 5, space, held 6 frames; action 6 presses nothing.
        at += byte(0) % 48;
        const int x = byte(1) * 640 / 256;
        const int y = byte(2) * 480 / 256;
        const int action = byte(3) % 8;
        const int hold = 1 + (byte(3) >> 3) % 8;
        int buttons = 0;
        bool space = false;
        if (action <= 2) buttons = mouseLeft;
        else if (action <= 4) buttons = mouseRight;
        else if (action == 5) space = true;
        else if (action == 7) buttons = mouseLeft | mouseRight;
        // A press at frame at and a release hold frames later; at then moves one past the release,
        // so the next press never shares a frame with it.
        events_.push_back({at, x, y, buttons, space});
        events_.push_back({at + hold, x, y, 0, false});
        at += hold + 1;
    }
}

// Runs the base step first, then applies in order every queued event due by the frames counted
// since arm, so when several fall due together the last one's state stands.
int fuzzPlatform::processMessages() {
    const int closing = headlessPlatform::processMessages();
    const int now = frame() - firstFrame_;
    while (next_ < events_.size() && events_[next_].frame <= now) {
        const pending& event = events_[next_++];
        setMouse(event.x, event.y);
        setButtons(event.buttons);
        setSpace(event.space);
    }
    return closing;
}

void fuzzPlatform::drawText(int x, int y, const std::string& cp932, unsigned colour, unsigned edgeColour) {
    // What a window would draw: the converter must take any bytes.
    const std::string shown = cp932ToUtf8(cp932);
    if (!cp932.empty() && shown.empty()) std::abort();
    headlessPlatform::drawText(x, y, cp932, colour, edgeColour);
}

void fuzzPlatform::messageBox(const std::string& utf8Caption, const std::string& utf8Text) {
    ++boxes_;
    headlessPlatform::messageBox(utf8Caption, utf8Text);
}

// Made, initialised and installed with setPlatform on the first call and never deleted, so one
// platform carries over from each fuzz input to the next.
fuzzPlatform& sharedPlatform() {
    static fuzzPlatform* instance = [] {
        auto* made = new fuzzPlatform();  // lives until the process ends
        made->initialise();
        setPlatform(made);
        return made;
    }();
    return *instance;
}

}  // namespace komorebi::fuzz
