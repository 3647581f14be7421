// The switch actions of a stage: switch column name -> cell to rewrite.
#pragma once

#include <map>
#include <string>

namespace komorebi {

struct gimmickAction {
    int value = 0;
    int column = 0;
    int row = 0;
};

// Equal names keep their file order.
using gimmickTable = std::multimap<std::string, gimmickAction>;

// Reads data/text/gimmick_N, checked against a grid of the given size.
gimmickTable readGimmickTable(int stageNumber, int gridColumns, int gridRows);

}  // namespace komorebi
