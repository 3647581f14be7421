// SPDX-License-Identifier: MIT
#include "platform/input/keyNames.h"

#include <iterator>

namespace komorebi {

namespace {

// Both lookups scan this table in order. keyCodeFromName needs an exact, case-sensitive match, so
// "Left" finds nothing. keyNameOf returns the first entry that has the code.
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

// 1 to 9 are codes 2 to 10, 0 is 11.
int keys::digit(int value) { return value >= 1 && value <= 9 ? value + 1 : value == 0 ? 11 : 0; }

// A one-character name is tried as a letter, then as a digit, before the table: "a" gives
// keys::letter('a') and "7" gives keys::digit(7) = 8. Other single characters such as "-" fall
// through to the table. An uppercase "A" gets 0 from keys::letter, is in no table entry, and so
// gives 0.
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

// Table names come first, then letters and digits, each found by trying every value until one
// gives the code: code 11 yields "0" because keys::digit(0) is 11. Neither loop ever produces 0,
// so keyNameOf(0) is empty.
std::string keyNameOf(int code) {
    for (const keyName& key : namedKeys) {
        if (key.code == code) return key.name;
    }
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        if (keys::letter(letter) == code) return std::string(1, letter);
    }
    for (int value = 0; value <= 9; ++value) {
        if (keys::digit(value) == code) return std::to_string(value);
    }
    return {};
}

}  // namespace komorebi
