// SPDX-License-Identifier: MIT
#include "resource/stageNames.h"

namespace komorebi {

std::string stageName(const stages::pack& /*described*/, int stage, language edition) {
    const std::string number = std::to_string(stage + 1);
    return edition == language::japanese ? "ステージ " + number : "Stage " + number;
}

}  // namespace komorebi
