// SPDX-License-Identifier: MIT
// Small stages drawn in text for the solver's and the drill's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/cell.h"

namespace komorebi::sim::test {

// One line per row from row 0, one character per cell: '.' empty, '#' ground,
// '=' earth, 'S' start sign, 'C' centre sign, 's' stone, '_' switch.
inline stageGrid drawStage(const std::vector<std::string>& rows) {
    stageGrid grid;
    for (const std::string& text : rows) {
        std::vector<std::int32_t> row;
        for (const char c : text) {
            cell code = cell::empty;
            switch (c) {
                case '#': code = cell::ground1; break;
                case '=': code = cell::ground2; break;
                case 'S': code = cell::signStart; break;
                case 'C': code = cell::signCenter; break;
                case 's': code = cell::stone; break;
                case '_': code = cell::switchCell; break;
                default: break;
            }
            row.push_back(static_cast<std::int32_t>(code));
        }
        grid.push_back(row);
    }
    return grid;
}

// `drawn` from row 12 down; the rows above it are empty.
inline stageGrid lowStage(const std::vector<std::string>& drawn) {
    std::vector<std::string> rows(12, std::string(drawn.front().size(), '.'));
    rows.insert(rows.end(), drawn.begin(), drawn.end());
    return drawStage(rows);
}

}  // namespace komorebi::sim::test
