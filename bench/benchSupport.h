// SPDX-License-Identifier: MIT
// Shared by the benchmarks: a data folder with the busy bench stage, the
// real backend driven by an input script, and frame time statistics.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/headless/headlessPlatform.h"
#include "platform/sdl/sdlPlatform.h"

namespace komorebi::bench {

// Source tree root (holds data/, replays/ and bench/).
std::string sourceRoot();

// A temporary folder holding a copy of data/ with bench/data laid over it
// (its map_0 is the busy stage). Removed when the object goes.
class benchRoot {
public:
    benchRoot();
    ~benchRoot();
    benchRoot(const benchRoot&) = delete;
    benchRoot& operator=(const benchRoot&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string readWhole(const std::string& path);

// The window backend with its input taken from a script instead of the
// user, and no pacing sleep.
class scriptedSdlPlatform : public sdlPlatform {
public:
    explicit scriptedSdlPlatform(std::multimap<int, inputEvent> script) : script_(std::move(script)) {}
    int frame() const { return frame_; }
    void setMouse(int x, int y) {
        mouseX_ = x;
        mouseY_ = y;
    }
    void setButtons(int bits) { buttons_ = bits; }

    int processMessages() override;
    void sleepMs(int ms) override;
    void getMousePosition(int& x, int& y) override;
    int getMouseButtons() override;
    int keyDown(int keyCode) override;

private:
    std::multimap<int, inputEvent> script_;
    int frame_ = 0;
    int mouseX_ = 0;
    int mouseY_ = 0;
    int buttons_ = 0;
    bool space_ = false;
    bool close_ = false;
};

// Clicks that keep blocks coming into the busy stage: one every 40 frames,
// aimed at row 2 across the screen.
std::multimap<int, inputEvent> busyStageClicks(int frames);

using clockType = std::chrono::steady_clock;
double microsecondsSince(clockType::time_point start);

struct summary {
    double median = 0;
    double p99 = 0;
    double worst = 0;
    std::size_t count = 0;
};
summary summarise(std::vector<double> samples);

// Peak resident set of this process in KiB (VmHWM).
long peakResidentKib();
long residentKib();

}  // namespace komorebi::bench
