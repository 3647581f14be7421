// SPDX-License-Identifier: MIT
// The one key-value text format: a line per key, "KEY<separator>VALUE". The
// player's files write it with a space and LF, the data's descriptions (a
// stage pack's "pack") with a comma and CR LF, as the data's other texts.
// Reading only splits lines; what keys mean and which values are good is
// each file's own affair.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace komorebi {

struct keyValueStyle {
    char separator;
    bool crlf;  // lines end in CR LF (read: a CR before LF is dropped)
};

inline constexpr keyValueStyle playerFileStyle{' ', false};
inline constexpr keyValueStyle dataFileStyle{',', true};

struct keyValueLine {
    int number = 0;          // from 1
    std::string text;        // the whole line
    std::string key;         // before the first separator; the whole line without one
    std::string value;       // after it
    bool separated = false;  // the line has a separator
};

// The lines of text; a last line without its line end is a line too.
std::vector<keyValueLine> readKeyValueLines(const std::string& text, keyValueStyle style);

// Lines "KEY<separator>VALUE" in the given order, each ended as the style ends lines.
std::string writeKeyValueLines(const std::vector<std::pair<std::string, std::string>>& entries, keyValueStyle style);

}  // namespace komorebi
