// SPDX-License-Identifier: MIT
// The player's files in the browser: a folder kept in IndexedDB, written back after every change.
#pragma once

#include <string>

namespace komorebi {

// The folder for progress and settings; empty when the browser refused its storage
// (the page has then said so once).
std::string webSaveFolder();

// Copies what was just written into the browser's storage.
void flushWebStorage();

}  // namespace komorebi
