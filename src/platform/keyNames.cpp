// SPDX-License-Identifier: MIT
#include "platform/keyNames.h"

#include <iterator>

namespace komorebi {

namespace {

// Scan codes of the letter rows, by the letter's place in the alphabet.
constexpr int letterCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Looked up by exact, case-sensitive name, after single letters and digits have been tried.
constexpr keyName namedKeys[] = {
    {"space", 57},
    {"escape", keys::escape},
    {"tab", keys::tab},
    {"return", keys::enter},
    {"left ctrl", keys::leftCtrl},
    {"right ctrl", keys::rightCtrl},
    {"left shift", keys::leftShift},
    {"right shift", keys::rightShift},
    {"home", keys::home},
    {"end", keys::end},
    {"up", keys::up},
    {"down", keys::down},
    {"left", keys::left},
    {"right", keys::right},
    {"pageup", keys::pageUp},
    {"pagedown", keys::pageDown},
    {"delete", keys::deleteKey},
    {"-", 12},
    {"=", 13},
};

}  // namespace

// Indexes letterCodes by offset from 'a'. Any other character, uppercase included, gives 0, which
// callers read as no key.
int keys::letter(char lowercase) {
    return lowercase >= 'a' && lowercase <= 'z' ? letterCodes[lowercase - 'a'] : 0;
}

// 1 to 9 are codes 2 to 10, 0 is 11.
int keys::digit(int value) { return value >= 1 && value <= 9 ? value + 1 : value == 0 ? 11 : 0; }

// Single characters try letters and digits first: "z" gives letterCodes[25] and "0" gives
// keys::digit(0) = 11. Longer names, and "-" or "=", come from the table; anything unmatched gives
// 0.
int keyCodeFromName(const std::string& name) {
    if (name.size() == 1) {
        if (const int code = keys::letter(name[0]); code != 0) return code;
        if (name[0] >= '0' && name[0] <= '9') return keys::digit(name[0] - '0');
    }
    for (const keyName& key : namedKeys) {
        if (name == key.name) return key.code;
    }
    return 0;
}

}  // namespace komorebi
