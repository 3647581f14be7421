// SPDX-License-Identifier: MIT
#include "resource/stageNames.h"

#include <cstddef>
#include <vector>

#include "resource/intToText.h"

namespace komorebi {

// An index outside the chosen list gives "": negative, past the end, or any index when the pack
// gave no names for that edition.
std::string stageName(const stages::pack& described, int index, language edition) {
    const std::vector<std::string>& names = edition == language::english ? described.englishNames : described.names;
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return "";
    return names[static_cast<std::size_t>(index)];
}

std::string stageNumberLabel(int index, language edition) {
    return (edition == language::english ? "Stage " : "ステージ ") + intToText(index + 1);
}

std::string stageTitle(const stages::pack& described, int index, language edition) {
    const std::string name = stageName(described, index, edition);
    // Index 2 with name "ほしふる道" gives "ステージ 3  ほしふる道", with two spaces. With no name it gives just
    // "ステージ 3".
    return name.empty() ? stageNumberLabel(index, edition) : stageNumberLabel(index, edition) + "  " + name;
}

}  // namespace komorebi
