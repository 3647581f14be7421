// SPDX-License-Identifier: MIT
// The player's small files: a first line naming the kind and version, then
// "KEY VALUE" lines. Read whole and checked before any of it is used; written
// through a temporary file and a rename. A file that does not read as one is
// set aside (renamed, never deleted) so that nothing the player had is lost.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace komorebi {

using keyedValues = std::map<std::string, std::string>;

// Nobody's settings or progress come near this; anything longer is not one of ours.
inline constexpr std::size_t keyedFileLimit = 64 * 1024;

// The values of path, or nullopt when it is missing (nothing said) or does not
// read as a file of this kind: then it is set aside and a line on standard
// error says so.
std::optional<keyedValues> readKeyedFile(const std::string& path, const std::string& header);

// Renames path to path.broken (or .broken-N when taken) and says why on standard error.
void setAsideFile(const std::string& path, const std::string& why);

// Writes header and values; false after a line on standard error when it could not.
bool writeKeyedFile(const std::string& path, const std::string& header, const keyedValues& values);

// A whole number within [low, high], or nullopt.
std::optional<int> numberIn(const keyedValues& values, const std::string& key, int low, int high);

}  // namespace komorebi
