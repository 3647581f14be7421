// SPDX-License-Identifier: MIT
// Checks the data folder against the layout the game reads: every file
// present, pictures at their registered sizes, sounds that look like MP3,
// story and stage texts in the line format of the record reader. Both
// editions: the English overlay (data/en/) is checked as the data it
// stands in for, and must hold the English stories.
#pragma once

#include <string>
#include <vector>

namespace komorebi {

// root is the game's working directory, the folder that holds data/.
// Returns one readable problem per entry, each starting with the file's path
// as the game names it (for example "data/se/v5.mp3: ..."); empty when all
// is well.
std::vector<std::string> checkDataDirectory(const std::string& root);

}  // namespace komorebi
