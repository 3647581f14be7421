// SPDX-License-Identifier: MIT
#include "editor/stageDocument.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "game/cell.h"

namespace komorebi {

// Opening resets undo, redo, the chosen switch and any stroke, so nothing from the previous stage
// can be undone into this one.
std::string stageDocument::open(int stage, const stagePlace& from) {
    stage_ = stage;
    undo_.clear();
    redo_.clear();
    chosenSwitch_ = -1;
    stroking_ = false;
    lines_.clear();
    std::string message;
    try {
        grid_ = readStageGrid(from.map);
        opened_ = true;
    } catch (const std::exception& error) {
        // A grid that cannot be read becomes a newStageRows by newStageColumns grid of zeros, and
        // opened_ false keeps it unsaved.
        grid_.assign(newStageRows, std::vector<std::int32_t>(newStageColumns, 0));
        message = std::string("cannot open the stage (") + error.what() + "): a new empty one is shown";
        opened_ = false;
    }
    if (opened_) {
        try {
            // Lines are read only after a good grid, and are checked against that grid's columns
            // and rows.
            lines_ = readSwitchLines(from.gimmick, columns(), rows());
        } catch (const std::exception& error) {
            message = std::string("cannot read the switch lines (") + error.what() + "): none are shown";
            // The grid stays as read, but the stage counts as unsaved so that saving writes the
            // lines back.
            opened_ = false;
        }
    }
    if (opened_) message = "opened " + from.map + ": " + std::to_string(columns()) + " columns";
    // Taken even after a failure; unsaved() still holds through opened_ being false.
    savedText_ = text();
    // Brings the revision, the chosen switch and the findings in line with the stage just loaded.
    changed();
    return message;
}

stageSave stageDocument::save(const stagePlace& to) {
    // On failure savedText_ and opened_ stay as they were, so the stage still counts as unsaved.
    stageSave result = writeStageFiles(to.map, to.gimmick, grid_, lines_);
    if (result.saved) {
        savedText_ = text();
        opened_ = true;
    }
    return result;
}

int stageDocument::cellAt(int column, int row) const {
    return inside(column, row) ? grid_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] : 0;
}

bool stageDocument::unsaved() const { return !opened_ || text() != savedText_; }

void stageDocument::record(snapshot before) {
    undo_.push_back(std::move(before));
    // Only the newest undoLimit steps are kept: the 201st step drops the oldest from the front.
    if (undo_.size() > undoLimit) undo_.erase(undo_.begin());
    // Any new edit makes the redo history unreachable, so it is dropped.
    redo_.clear();
}

// Every change ends here: whatever holds a column is brought back inside the
// grid before anything reads it, and the findings follow the stage.
void stageDocument::changed() {
    ++revision_;
    // Narrowing can leave the chosen switch outside: a switch chosen in column 27 is let go when
    // the stage shrinks to 25 columns.
    if (chosenSwitch_ >= columns()) chosenSwitch_ = -1;
    findings_ = checkStageText(stage_, stageGridText(grid_), switchLinesText(lines_));
    // Errors come first and warnings after, each keeping the order the check gave.
    std::stable_partition(findings_.begin(), findings_.end(), [](const stageFinding& f) { return !f.warning(); });
    errors_ = static_cast<int>(
        std::count_if(findings_.begin(), findings_.end(), [](const stageFinding& f) { return !f.warning(); }));
}

void stageDocument::beginStroke() {
    stroking_ = true;
    strokeChanged_ = false;
    // The state before the stroke is held back and recorded only once the stroke actually changes
    // a cell, so a stroke that changes nothing adds no undo step.
    strokeStart_ = snapshot{grid_, lines_};
}

bool stageDocument::paint(int column, int row, int code) {
    if (!inside(column, row)) return false;
    std::int32_t& target = grid_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    if (target == code) return false;
    // Outside a stroke each painted cell is its own undo step; inside one, only the first change
    // records the stroke's starting state, moved out so it is recorded once.
    if (!stroking_) record(snapshot{grid_, lines_});
    else if (!strokeChanged_) record(std::move(strokeStart_));
    strokeChanged_ = true;
    target = code;
    changed();
    return true;
}

void stageDocument::endStroke() {
    stroking_ = false;
    strokeStart_ = snapshot{};
}

bool stageDocument::chooseSwitch(int column, int row) {
    if (cellAt(column, row) == static_cast<int>(cell::switchCell) && chosenSwitch_ != column) chosenSwitch_ = column;
    else chosenSwitch_ = -1;
    return chosenSwitch_ >= 0;
}

stageDocument::lineChange stageDocument::toggleLine(int column, int row, int value) {
    if (chosenSwitch_ < 0) return lineChange::noSwitch;
    if (!inside(column, row)) return lineChange::outside;
    // Recorded before the search, so adding and removing a line are both one undo step.
    record(snapshot{grid_, lines_});
    const std::string name = std::to_string(chosenSwitch_);
    const auto found = std::find_if(lines_.begin(), lines_.end(), [&](const switchLine& line) {
        // A line is matched by switch column and cell only, not by value, so toggling a cell that
        // already has a line removes it whatever its value.
        return line.switchColumn == name && line.column == column && line.row == row;
    });
    lineChange result = lineChange::added;
    if (found != lines_.end()) {
        lines_.erase(found);
        result = lineChange::removed;
    } else {
        lines_.push_back(switchLine{name, value, column, row});
    }
    changed();
    return result;
}

bool stageDocument::resize(int delta) {
    const int width = columns() + delta;
    // A stage read wider than the editor makes may still be narrowed.
    if (delta == 0 || width < narrowestStage || (delta > 0 && width > widestStage)) return false;
    record(snapshot{grid_, lines_});
    // New columns on the right are filled with 0; narrowing drops the rightmost columns, and the
    // switch lines are left as they are.
    for (auto& row : grid_) row.resize(static_cast<std::size_t>(width), 0);
    changed();
    return true;
}

void stageDocument::step(std::vector<snapshot>& from, std::vector<snapshot>& to) {
    // The current state is moved onto the other stack, then the top of from is restored, so undo
    // and redo mirror each other.
    to.push_back(snapshot{std::move(grid_), std::move(lines_)});
    grid_ = std::move(from.back().grid);
    lines_ = std::move(from.back().lines);
    from.pop_back();
    changed();
}

bool stageDocument::undo() {
    if (undo_.empty()) return false;
    step(undo_, redo_);
    return true;
}

bool stageDocument::redo() {
    if (redo_.empty()) return false;
    step(redo_, undo_);
    return true;
}

}  // namespace komorebi
