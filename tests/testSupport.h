// SPDX-License-Identifier: MIT
// Shared test fixture: a fresh temporary working directory holding a data
// folder, and a headless platform installed as the game's platform.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "resource/stageFiles.h"
#include "platform/headless/headlessPlatform.h"

namespace komorebi::test {

// Writes a PNG of the given size (opaque, filled with one colour) at path,
// relative to the current directory; creates folders as needed.
void writePng(const std::string& path, int width, int height, unsigned rgb = 0x336633);
// Writes bytes as they are (use "\r\n" for line ends).
void writeFile(const std::string& path, const std::string& bytes);
// Copies a small valid MP3 to path.
void writeMp3(const std::string& path);

// Every picture and sound of the game, at their registered sizes, plus an
// opening, an ending and a 20x16 stage 0 (flat ground, start sign) with an
// empty gimmick file. Tests overwrite what they need.
void writeGameData();
// A grid of the given size with every cell empty (code 0).
stageGrid emptyGrid(int columns, int rows);
// 16 rows: ground on rows 14 and 15 (codes 1 and 2), the start sign at column 1 of row 13.
stageGrid flatStage(int columns = 20);
// A stage file from rows of codes (CR LF, comma-separated).
void writeStage(int stageNumber, const std::vector<std::vector<int>>& rows);
void writeGimmicks(int stageNumber, const std::string& crlfText);

class worldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Lines of the trace that start with op (after the frame number).
    std::vector<std::string> traceOps(const std::string& op) const;

    std::unique_ptr<headlessPlatform> platform_;
    std::filesystem::path oldDir_;
    std::filesystem::path dir_;
};

}  // namespace komorebi::test
