// SPDX-License-Identifier: MIT
// What the page asks of the game (its address's query, the browser's language) and what
// the game tells the page back.
#pragma once

#include <string>

namespace komorebi {

struct pageRequest {
    std::string lang;        // "ja", "en" or empty: the page's switch or ?lang=
    std::string browserLang; // navigator.language, e.g. "ja-JP"
    std::string pack;        // ?pack=NAME, like --pack
    std::string replay;      // a file in the page's file system holding an input script, or empty
    int shownEvery = 8;      // during a replay, one frame in so many is drawn
    bool keep = false;       // a replay keeps progress and settings as a player's game does
    int frames = -1;         // a replay stops after this frame at the latest
};

pageRequest readPageRequest();

// The edition in the browser's language: Japanese for "ja" and "ja-*".
bool browserPrefersJapanese(const std::string& browserLang);

// Hands a line to the page (a replay's progress and its end; the tests read them).
void tellPage(const std::string& what, const std::string& detail);

// The game's files: the data folder the page preloaded.
const char* webDataRoot();

}  // namespace komorebi
