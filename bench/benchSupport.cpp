// SPDX-License-Identifier: MIT
#include "benchSupport.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fatalError.h"

namespace komorebi::bench {

namespace fs = std::filesystem;

// Returns the KOMOREBI_SOURCE_DIR value fixed when the program is built, so the benches read
// data/, replays/ and bench/ from the source tree wherever they run.
std::string sourceRoot() { return KOMOREBI_SOURCE_DIR; }

benchRoot::benchRoot() {
    std::string pattern = (fs::temp_directory_path() / "komorebi-bench-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in the buffer itself, so after this call pattern holds
    // the folder's real name.
    if (mkdtemp(pattern.data()) == nullptr) throw fatalError("cannot make a temporary folder");
    path_ = pattern;
    const fs::path source(sourceRoot());
    fs::copy(source / "data", fs::path(path_) / "data", fs::copy_options::recursive);
    // overwrite_existing is needed because data/ is already copied here; this lets bench/data's
    // files replace the shipped ones of the same name.
    fs::copy(source / "bench" / "data", fs::path(path_) / "data",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

benchRoot::~benchRoot() {
    // The error_code form of remove_all keeps the destructor from throwing when the folder is
    // already gone.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw fatalError(std::string("cannot read ") + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first call moves frame_ from 0 to 1, so a script's events keyed at frame 0 or below never
// run. Events sharing a frame are applied in insertion order, so a press and release of one button
// on the same frame leave it up.
int scriptedSdlPlatform::processMessages() {
    // The window's own events are still pumped; the game's input comes from the script.
    const int closing = sdlPlatform::processMessages();
    ++frame_;
    const auto range = script_.equal_range(frame_);
    for (auto it = range.first; it != range.second; ++it) {
        const inputEvent& event = it->second;
        switch (event.what) {
            case inputEvent::type::mouse:
                mouseX_ = event.x;
                mouseY_ = event.y;
                break;
            case inputEvent::type::press:
                // buttons_ is a bit mask: a press sets the event's button bits and a release
                // clears only those bits.
                buttons_ |= event.button;
                break;
            case inputEvent::type::release:
                buttons_ &= ~event.button;
                break;
            case inputEvent::type::keyDown:
                if (event.key == keySpace) space_ = true;
                break;
            case inputEvent::type::keyUp:
                if (event.key == keySpace) space_ = false;
                break;
            case inputEvent::type::wheel:  // the game reads no wheel
                break;
            case inputEvent::type::close:
                close_ = true;
                break;
            // The benches' scripts are replays: the window's focus is its own.
            case inputEvent::type::focusLost:
            case inputEvent::type::focusGained:
            case inputEvent::type::minimise:
            case inputEvent::type::restore:
            // Nor does a replay of play hold a pad.
            case inputEvent::type::padPress:
            case inputEvent::type::padRelease:
            case inputEvent::type::padStick:
                break;
        }
    }
    // close_ is never cleared, so after a scripted close every later call returns 1 as well.
    return closing != 0 || close_ ? 1 : 0;
}

// Empty, so frames run back to back with no pacing wait.
void scriptedSdlPlatform::sleepMs(int) {}

void scriptedSdlPlatform::getMousePosition(int& x, int& y) {
    x = mouseX_;
    y = mouseY_;
}

int scriptedSdlPlatform::getMouseButtons() { return buttons_; }

// Only the space key is tracked; any other key code reads as up.
int scriptedSdlPlatform::keyDown(int keyCode) { return keyCode == keySpace && space_ ? 1 : 0; }

// Bursts start at frames 20, 60, 100 and so on while start + 10 < frames, so frames = 3000 ends at
// 2980. The press lands 2 frames after the move and the release 4 frames after that. Frame 20
// gives (20/40)%3 = 0, a right click at x = 3*32+16 = 112, y = 80.
std::multimap<int, inputEvent> busyStageClicks(int frames) {
    std::multimap<int, inputEvent> script;
    int column = 3;
    for (int frame = 20; frame + 10 < frames; frame += 40) {
        inputEvent move;
        move.what = inputEvent::type::mouse;
        move.x = column * 32 + 16;
        move.y = 2 * 32 + 16;
        script.emplace(frame, move);
        inputEvent press;
        press.what = inputEvent::type::press;
        press.button = (frame / 40) % 3 == 0 ? mouseRight : mouseLeft;
        script.emplace(frame + 2, press);
        inputEvent release = press;
        release.what = inputEvent::type::release;
        script.emplace(frame + 6, release);
        // The column steps 3, 6, … up to 18, then wraps back to 3.
        column = column >= 18 ? 3 : column + 3;
    }
    return script;
}

double microsecondsSince(clockType::time_point start) {
    return std::chrono::duration<double, std::micro>(clockType::now() - start).count();
}

// With 10 samples, the median is sorted index 5 (the upper middle) and p99 is min(9, 990/100 = 9)
// = index 9. With no samples, every field stays 0.
summary summarise(std::vector<double> samples) {
    summary result;
    result.count = samples.size();
    if (samples.empty()) return result;
    std::sort(samples.begin(), samples.end());
    result.median = samples[samples.size() / 2];
    result.p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    result.worst = samples.back();
    return result;
}

namespace {
// A status line reads like "VmHWM:     1234 kB". stol skips the spaces and stops at " kB". It
// returns -1 when no line has the prefix, including when the file cannot be opened.
long statusField(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(name) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
    }
    return -1;
}
}  // namespace

long peakResidentKib() { return statusField("VmHWM"); }
long residentKib() { return statusField("VmRSS"); }

}  // namespace komorebi::bench
