// SPDX-License-Identifier: MIT
// The keys keyDown knows besides the space bar, by SDL's lowercase key names
// (what SDL_GetKeyName gives, lowercased), with the PC scan codes keyDown
// takes. Both backends and the simulator's input scripts read this one table.
#pragma once

#include <string>

namespace komorebi {

namespace keys {
inline constexpr int escape = 1;
inline constexpr int tab = 15;
inline constexpr int enter = 28;
inline constexpr int leftCtrl = 29;
inline constexpr int leftShift = 42;
inline constexpr int rightShift = 54;
inline constexpr int rightCtrl = 157;
inline constexpr int home = 199;
inline constexpr int up = 200;
inline constexpr int pageUp = 201;
inline constexpr int left = 203;
inline constexpr int right = 205;
inline constexpr int end = 207;
inline constexpr int down = 208;
inline constexpr int pageDown = 209;
inline constexpr int deleteKey = 211;
// Scan codes of the letter rows, by the letter's place in the alphabet.
inline constexpr int letterCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
// Letters and digits by their character: keys::letter('z'), keys::digit(3).
constexpr int letter(char lowercase) { return lowercase >= 'a' && lowercase <= 'z' ? letterCodes[lowercase - 'a'] : 0; }
int digit(int value);
}  // namespace keys

struct keyName {
    const char* name;
    int code;
};

// The code of a key name ("left", "z", "left ctrl"), 0 when the table has none.
int keyCodeFromName(const std::string& name);
// The name of a key the table has, as keyCodeFromName reads it; empty for others.
std::string keyNameOf(int code);

}  // namespace komorebi
