// SPDX-License-Identifier: MIT
// One broken data file at a time, through the whole program: the cases and
// what the runs of them show, shared by the case lists and the test.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testSupport.h"

namespace komorebi::test::malformed {

enum class startAt { logo, opening, stage0, stage4, ending };

// What one run showed, gathered frame by frame.
struct runOutcome {
    int status = -1;
    std::string errorOutput;
    int lastFrame = 0;
    std::set<std::string> scenes;  // logo, title, play, ending
    std::set<int> subDisplays;     // codes seen while playing
    int failures = 0;
    int clears = 0;
    std::size_t mostGimmicks = 0;
    std::set<std::string> heroineKeys;
    int endingPhaseMax = -1;
    std::vector<std::string> trace;

    int gameplayFrom = 0;  // the first frame that ended in the gameplay sub-display; 0: none did

    // The hex texts drawn, in order.
    std::vector<std::string> drawnTexts() const { return drawnTextsBefore(0); }
    // Those drawn before the gameplay began (the stage's own card and corner line come then).
    std::vector<std::string> openingTexts() const { return drawnTextsBefore(gameplayFrom); }
    // The texts of the frames before `lastFrame` (0: every frame).
    std::vector<std::string> drawnTextsBefore(int lastFrame) const {
        std::vector<std::string> texts;
        for (const auto& line : trace) {
            std::istringstream words(line);
            int frame = 0;
            std::string op, x, y, colour, hex;
            if (words >> frame >> op >> x >> y >> colour >> hex && op == "drawText" &&
                (lastFrame == 0 || frame < lastFrame))
                texts.push_back(hex);
        }
        return texts;
    }
    std::string describe() const {
        std::string text = "status " + std::to_string(status) + ", last frame " + std::to_string(lastFrame) +
                           ", failures " + std::to_string(failures) + ", clears " + std::to_string(clears) + ", scenes";
        for (const auto& scene : scenes) text += ' ' + scene;
        text += ", sub-displays";
        for (const int code : subDisplays) text += ' ' + std::to_string(code);
        text += ", her poses";
        for (const auto& key : heroineKeys) text += ' ' + key;
        return text + ", ending phase " + std::to_string(endingPhaseMax) + ", stderr: " + errorOutput;
    }
    bool traced(const std::string& opAndArgs) const {
        for (const auto& line : trace) {
            if (line.find(' ' + opAndArgs) != std::string::npos) return true;
        }
        return false;
    }
};

struct malformedCase {
    std::string name;
    std::function<void()> spoil;  // breaks the fixture data
    startAt from;
    std::string script;           // input script
    int frames;                   // frame limit: nothing may run longer
    std::string fatal;            // the expected detail; empty: the game runs on
    std::function<void(const runOutcome&)> check = {};  // the defined behaviour when it runs on
};

void PrintTo(const malformedCase& which, std::ostream* out);

// Left clicks (press, release a frame later) every `every` frames.
std::string clicks(int first, int every, int count, int x = 320, int y = 240);
std::string stageText(const std::vector<std::vector<int>>& rows, const char* lineEnd = "\r\n");

void removeFile(const std::string& path);
void truncateFile(const std::string& path, std::uintmax_t keep);

std::string missingPicture(const std::string& path);
std::string cannotOpen(const std::string& path);
std::string emptyLine(const std::string& path);

// Not a file at all, or a huge one: each must fail as a missing file does, at once.
void fifoInPlaceOf(const std::string& path);
void linkInPlaceOf(const std::string& path, const std::string& target);
void sparse8Gb(const std::string& path);

// A real small picture whose header then claims width x height (colour type kept, CRC made right):
// only a check before decoding keeps the decoder from allocating for the claimed size.
void claimSize(const std::string& path, std::uint32_t width, std::uint32_t height);

inline const std::string mapPath = "data/text/map_0";
inline const std::string gimmickPath = "data/text/gimmick_0";

// A switch in column 5 whose action puts ground in column 8 of her row.
void switchStage(const std::string& actionName);

// The cases by subject: missing and empty files and empty lines; long lines, stage shapes and
// gimmick files; pictures, sounds, things that are no file, and the story texts.
std::vector<malformedCase> missingAndEmptyCases();
std::vector<malformedCase> stageContentCases();
std::vector<malformedCase> mediaAndStoryCases();

}  // namespace komorebi::test::malformed
