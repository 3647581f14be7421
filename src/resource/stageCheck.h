// SPDX-License-Identifier: MIT
// Checks the stage files a stage designer writes: each stage's grid and its
// switch actions, in the line format the game reads and with what a playable
// stage needs (a start on solid ground, switch actions that name a switch).
#pragma once

#include <string>
#include <vector>

namespace komorebi {

// What a finding is about; the warnings are advice, the rest keep the game
// from playing the stage as drawn.
enum class findingCode {
    missing,
    unreadable,
    emptyLine,
    noLineEnd,
    bareLineFeed,
    bareCarriageReturn,
    lineTooLong,
    notAscii,
    notACellCode,
    meaninglessCode,  // warning
    rowLength,
    noRows,
    tooNarrow,
    narrow,      // warning
    fewRows,     // warning
    hiddenRows,  // warning
    inertGimmick,    // warning
    centreSignInAir,  // warning
    noStartSign,
    startSigns,
    startSignUnseen,
    startSignInAir,
    fieldCount,
    notANumber,
    switchNeverMatches,
    noSwitch,
    meaninglessValue,  // warning
    outsideGrid,
};

bool isWarning(findingCode code);

struct stageFinding {
    findingCode code = findingCode::missing;
    // The file as the game names it, then the line (from 1) and, where it
    // matters, the row and grid column (from 0, as the gimmick files count
    // columns): "data/text/map_3: line 13 (row 12), column 2".
    std::string place;
    // The cell the finding is about, -1 when it names none.
    int column = -1;
    int row = -1;
    std::string message;

    bool warning() const { return isWarning(code); }
    bool namesCell() const { return column >= 0 && row >= 0; }
    // "PLACE: MESSAGE", with "warning: " before the message of a warning.
    std::string text() const;
};

// root is the game's working directory, the folder that holds data/. Checks
// the current pack's map_N and gimmick_N for every N.
std::vector<stageFinding> checkStageFiles(const std::string& root);

// The same for one stage number.
std::vector<stageFinding> checkStage(const std::string& root, int stage);

// The same for a stage's files as bytes (what an editor is about to save).
std::vector<stageFinding> checkStageText(int stage, const std::string& mapBytes, const std::string& gimmickBytes);

}  // namespace komorebi
