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
// The installed data of the program at `program` (a path, or /proc/self/exe
// for this one): the folder `relative` to the program's own folder, so that
// an install moved elsewhere still finds its data. Empty when that holds no data/.
std::string installedDataBeside(const std::string& program, const std::string& relative);

// Whether the program at `program` lies in buildDir, the build tree of the
// sources (its developers run it there, with the source tree's data).
bool runFromBuildTree(const std::string& program, const std::string& buildDir);

// The folder of the player's own packs (the editor saves there when the
// game's data is not the player's to change): packs/ in the user data folder
// ($XDG_DATA_HOME/komorebi, else ~/.local/share/komorebi), not made here.
// Empty when there is no home folder.
std::string playerPacksFolder();

// The name of the player's own copy of the pack named `pack` ("main", "bonus", ...).
std::string ownPackName(const std::string& pack);

dataFolderChoice chooseDataFolder(const std::string& asked, const char* fromEnvironment, bool runFromBuildTree,
                                  const char* installed);

}  // namespace komorebi
