// SPDX-License-Identifier: MIT
// What the fuzz targets share: a throw-away data folder written once per
// process, and a headless platform that lives across runs and turns input
// bytes into mouse and key events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headlessPlatform.h"

namespace komorebi::fuzz {

// A temporary folder holding data/ (every picture of the real data folder as
// a 1x1 PNG, since registered sizes decide, the test tone for every sound,
// the real opening and ending, a plain 20x16 stage 0). Becomes the working
// directory. Returns its path.
const std::string& fixtureRoot();

void writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size);
inline void writeBytes(const std::string& path, const std::string& bytes) {
    writeBytes(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Splits the input at NUL bytes into at most parts pieces (the last one
// keeps whatever follows).
std::vector<std::string> splitInput(const std::uint8_t* data, std::size_t size, std::size_t parts);

// Started once, never shut down between runs: sounds stay decoded and runs
// stay fast. Every drawn text also goes through the CP932 converter.
class fuzzPlatform : public headlessPlatform {
public:
    fuzzPlatform();
    // Input for the next run: 4 bytes per event (wait, x, y, action).
    void arm(const std::string& inputBytes, int frames);

    int initialise() override;
    void shutDown() override {}
    int processMessages() override;
    void drawText(int x, int y, const std::string& cp932, unsigned colour, unsigned edgeColour) override;
    void messageBox(const std::string& utf8Caption, const std::string& utf8Text) override;

    int messageBoxes() const { return boxes_; }

private:
    struct pending {
        int frame;
        int x;
        int y;
        int buttons;  // held from this frame on
        bool space;
    };
    std::vector<pending> events_;
    std::size_t next_ = 0;
    int firstFrame_ = 0;
    bool started_ = false;
    int boxes_ = 0;
};

fuzzPlatform& sharedPlatform();

}  // namespace komorebi::fuzz
