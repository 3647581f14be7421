// SPDX-License-Identifier: MIT
// A stage as the editor holds it: its grid and switch lines, the switch being
// edited, undo and redo, and the files it is read from and saved to. No
// window and no input: every change is a call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "resource/stageCheck.h"
#include "resource/stageFiles.h"

namespace komorebi {

inline constexpr int narrowestStage = 20;  // one screen: the game refuses narrower stages
// A painted cell is at most two digits and a comma, so a row of this many
// cells still fits in the line the game reads whole.
inline constexpr int widestStage = static_cast<int>((longestStageLine + 1) / 3);
inline constexpr int newStageColumns = 60;
inline constexpr int newStageRows = 15;
// Undo keeps the newest steps only. A step holds the whole stage, at most
// 682 columns of 16 rows, so the history stays under 9 MB however long the
// stage is edited.
inline constexpr std::size_t undoLimit = 200;

// A stage's two files.
struct stagePlace {
    std::string map;
    std::string gimmick;
};

class stageDocument {
public:
    // Reads the stage's files. A missing or broken stage opens as an empty
    // one and counts as unsaved. Returns what to tell the designer.
    std::string open(int stage, const stagePlace& from);
    // Writes both files (see writeStageFiles); the stage then counts as saved.
    stageSave save(const stagePlace& to);

    int stage() const { return stage_; }
    const stageGrid& grid() const { return grid_; }
    const std::vector<switchLine>& lines() const { return lines_; }
    int columns() const { return grid_.empty() ? 0 : static_cast<int>(grid_[0].size()); }
    int rows() const { return static_cast<int>(grid_.size()); }
    bool inside(int column, int row) const { return column >= 0 && row >= 0 && column < columns() && row < rows(); }
    int cellAt(int column, int row) const;  // 0 outside
    bool unsaved() const;
    // Both files' bytes: equal texts are equal stages.
    std::string text() const { return stageGridText(grid_) + "|" + switchLinesText(lines_); }
    // Counts every change, undo and redo included.
    std::uint64_t revision() const { return revision_; }

    // The stage check of what saving would write, errors first.
    const std::vector<stageFinding>& findings() const { return findings_; }
    int errors() const { return errors_; }

    // Painting: the cells a stroke paints are one undo step.
    void beginStroke();
    bool paint(int column, int row, int code);  // false: outside, or already that code
    void endStroke();

    // The switch whose lines are shown and edited: its column, -1 for none.
    int chosenSwitch() const { return chosenSwitch_; }
    // Chooses the switch in the cell, or lets go of it when it is the one chosen
    // or the cell holds none. True when a switch is chosen afterwards.
    bool chooseSwitch(int column, int row);
    enum class lineChange { added, removed, noSwitch, outside };
    // The chosen switch's line for the cell: added with value, or taken away when there is one.
    lineChange toggleLine(int column, int row, int value);

    // Wider or narrower by delta columns; false when that would leave narrowestStage to
    // widestStage (a stage read wider than that may still narrow).
    bool resize(int delta);

    bool undo();
    bool redo();
    std::size_t undoSteps() const { return undo_.size(); }
    std::size_t redoSteps() const { return redo_.size(); }

private:
    struct snapshot {
        stageGrid grid;
        std::vector<switchLine> lines;
    };
    void record(snapshot before);
    void changed();
    void step(std::vector<snapshot>& from, std::vector<snapshot>& to);

    int stage_ = 0;
    stageGrid grid_;
    std::vector<switchLine> lines_;
    std::string savedText_;  // text() as last read or saved
    bool opened_ = false;    // false: the files could not be read and nothing was saved yet
    std::vector<snapshot> undo_;  // oldest first
    std::vector<snapshot> redo_;
    std::vector<stageFinding> findings_;
    int errors_ = 0;
    int chosenSwitch_ = -1;
    bool stroking_ = false;
    bool strokeChanged_ = false;
    snapshot strokeStart_;
    std::uint64_t revision_ = 0;
};

}  // namespace komorebi
