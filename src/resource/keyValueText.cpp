// SPDX-License-Identifier: MIT
#include "resource/keyValueText.h"

namespace komorebi {

// The loop ends at the text's end, so a final newline adds no empty line; "a\n\nb" gives three
// lines, the middle one empty, with an empty key and no separator.
std::vector<keyValueLine> readKeyValueLines(const std::string& text, keyValueStyle style) {
    std::vector<keyValueLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        keyValueLine line;
        line.number = static_cast<int>(lines.size()) + 1;
        line.text = text.substr(start, end - start);
        start = end + 1;
        if (style.crlf && !line.text.empty() && line.text.back() == '\r') line.text.pop_back();
        const std::size_t at = line.text.find(style.separator);
        line.separated = at != std::string::npos;
        // With no separator at is npos, so the key is the whole line and the value stays empty.
        line.key = line.text.substr(0, at);
        if (line.separated) line.value = line.text.substr(at + 1);
        lines.push_back(std::move(line));
    }
    return lines;
}

// Every entry, the last included, gets its line end; a key or value is written as it stands, with
// nothing escaped.
std::string writeKeyValueLines(const std::vector<std::pair<std::string, std::string>>& entries, keyValueStyle style) {
    std::string text;
    for (const auto& [key, value] : entries) {
        text += key;
        text += style.separator;
        text += value;
        text += style.crlf ? "\r\n" : "\n";
    }
    return text;
}

}  // namespace komorebi
