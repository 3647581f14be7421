// SPDX-License-Identifier: MIT
// Which data the game plays with.
#pragma once

#include <string>

namespace komorebi {

struct dataFolderChoice {
    std::string folder;  // the folder that holds data/ to run in; empty: the working directory
    std::string error;   // a named folder without data/
};

// --data (asked), else KOMOREBI_DATA (fromEnvironment, may be null), else for an
// installed game its installed data (a stray data/ in the working directory never
// replaces it), else data/ in the working directory as in the source tree.
// installed may be null (a build without an installed place).
dataFolderChoice chooseDataFolder(const std::string& asked, const char* fromEnvironment, bool runFromBuildTree,
                                  const char* installed);

}  // namespace komorebi
