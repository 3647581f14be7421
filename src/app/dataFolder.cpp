// SPDX-License-Identifier: MIT
#include "app/dataFolder.h"

#include <filesystem>

namespace komorebi {

namespace {
bool holdsData(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder / "data", error);
}
}  // namespace

dataFolderChoice chooseDataFolder(const std::string& asked, const char* fromEnvironment, bool runFromBuildTree,
                                  const char* installed) {
    dataFolderChoice choice;
    std::string named = asked;
    const char* source = "--data";
    if (named.empty() && fromEnvironment != nullptr && fromEnvironment[0] != '\0') {
        named = fromEnvironment;
        source = "KOMOREBI_DATA";
    }
    if (!named.empty()) {
        if (holdsData(named)) choice.folder = named;
        else choice.error = std::string(source) + ": " + named + " has no data folder";
        return choice;
    }
    if (runFromBuildTree && holdsData(".")) return choice;
    if (installed != nullptr && installed[0] != '\0' && holdsData(installed)) choice.folder = installed;
    return choice;
}

}  // namespace komorebi
