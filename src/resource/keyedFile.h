// SPDX-License-Identifier: MIT
// The player's small files: a first line naming the kind and version, then
// "KEY VALUE" lines. Read whole and checked before any of it is used; written
// through the checked writer, merged under a lock with what is on disk at the
// moment of writing, so that two running games lose nothing of each other's.
// A file that does not read as one is set aside (renamed, never deleted, never
// onto a name already taken); one that cannot be set aside is left alone and
// never written over.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace komorebi {

using keyedValues = std::map<std::string, std::string>;

// Nobody's settings or progress come near this; anything longer is not one of ours.
inline constexpr std::size_t keyedFileLimit = 64 * 1024;

// What is at a keyed file's path.
struct keyedFileRead {
    std::optional<keyedValues> values;  // when it reads as a file of this kind
    // Something is there that could neither be read nor set aside (a folder,
    // a FIFO, a file in a folder that cannot be written): it is left alone,
    // and nothing may be written over it. The reason was said on standard error.
    bool leftAlone = false;
};

// The values of path; nothing when it is missing (nothing said) or does not
// read as a file of this kind: then it is set aside, or left alone, and a line
// on standard error says so.
keyedFileRead readKeyedFile(const std::string& path, const std::string& header);

// Renames path (the file it names, when it is a link) to path.broken, or the
// first of .broken-2, .broken-3, ... not taken, and says why on standard error.
// False when it could not, and then the file is where it was.
bool setAsideFile(const std::string& path, const std::string& why);

// Writes header and values; false after a line on standard error when it could not.
bool writeKeyedFile(const std::string& path, const std::string& header, const keyedValues& values);

// Says what is wrong with values that read as a file of the kind; empty when nothing is.
using keyedCheck = std::function<std::string(const keyedValues&)>;

// readKeyedFile, then the check: values it finds wrong are set aside as a broken file is.
keyedFileRead readCheckedKeyedFile(const std::string& path, const std::string& header, const keyedCheck& check);

// Reads path (as readCheckedKeyedFile) under an advisory lock on its folder,
// hands what is there (nothing when missing or set aside) to `merge`, and
// writes what merge returns, all before the lock is let go. False after a
// line on standard error when it was not written; a file left alone is never
// written over.
bool updateKeyedFile(const std::string& path, const std::string& header, const keyedCheck& check,
                     const std::function<keyedValues(const std::optional<keyedValues>&)>& merge);

// Runs work holding an advisory lock on folder (work runs unlocked where the folder cannot be locked).
void withFolderLocked(const std::string& folder, const std::function<void()>& work);

// A whole number within [low, high], or nullopt.
std::optional<int> numberIn(const keyedValues& values, const std::string& key, int low, int high);

}  // namespace komorebi
