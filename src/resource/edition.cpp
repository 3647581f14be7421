// SPDX-License-Identifier: MIT
#include "resource/edition.h"

#include <filesystem>

namespace komorebi {

std::string overlayPath(std::string_view dataPath) {
    constexpr std::string_view dataDir = "data/";
    if (dataPath.substr(0, dataDir.size()) != dataDir) return {};
    return std::string(englishOverlayDir) + "/" + std::string(dataPath.substr(dataDir.size()));
}

std::string dataEdition::path(const std::string& dataPath) const {
    if (which_ == language::japanese) return dataPath;
    const std::string overlay = overlayPath(dataPath);
    std::error_code ignored;
    // Only a regular file counts: anything else there leaves the Japanese
    // file in use, whose own checks then apply.
    if (!overlay.empty() && std::filesystem::is_regular_file(overlay, ignored)) return overlay;
    return dataPath;
}

}  // namespace komorebi
