// SPDX-License-Identifier: MIT
#include "resource/keyedFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files/outputFile.h"

namespace komorebi {

namespace {

bool validKey(const std::string& key) {
    if (key.empty() || key.size() > 64) return false;
    for (const char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool validValue(const std::string& value) {
    if (value.empty() || value.size() > 256) return false;
    for (const char c : value) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

}  // namespace

void setAsideFile(const std::string& path, const std::string& why) {
    std::error_code error;
    std::string target = path + ".broken";
    for (int n = 2; std::filesystem::exists(target, error) && n < 1000; ++n) target = path + ".broken-" + std::to_string(n);
    std::filesystem::rename(path, target, error);
    if (error)
        std::fprintf(stderr, "komorebi: %s %s; it could not be set aside (%s), the defaults are used\n", path.c_str(),
                     why.c_str(), error.message().c_str());
    else
        std::fprintf(stderr, "komorebi: %s %s; it is kept as %s and the defaults are used\n", path.c_str(),
                     why.c_str(), target.c_str());
}

std::optional<keyedValues> readKeyedFile(const std::string& path, const std::string& header) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return std::nullopt;
    if (!std::filesystem::is_regular_file(status)) {
        std::fprintf(stderr, "komorebi: %s is not a regular file; the defaults are used\n", path.c_str());
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > keyedFileLimit) {
        setAsideFile(path, "is too large");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "komorebi: cannot read %s; the defaults are used\n", path.c_str());
        return std::nullopt;
    }
    std::string text;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (text.size() > keyedFileLimit) {
        setAsideFile(path, "is too large");
        return std::nullopt;
    }
    // Every line ends with a newline: a file cut short is not trusted, even where its last line parses.
    if (text.empty() || text.back() != '\n') {
        setAsideFile(path, text.empty() ? "is empty" : "is cut short");
        return std::nullopt;
    }
    keyedValues values;
    std::size_t from = 0;
    bool first = true;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        const std::string line = text.substr(from, end - from);
        from = end + 1;
        if (first) {
            if (line != header) {
                setAsideFile(path, "is not a " + header + " file");
                return std::nullopt;
            }
            first = false;
            continue;
        }
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (!validKey(key) || !validValue(value) || !values.emplace(key, value).second) {
            setAsideFile(path, "has a line that makes no sense");
            return std::nullopt;
        }
    }
    return values;
}

bool writeKeyedFile(const std::string& path, const std::string& header, const keyedValues& values) {
    std::string text = header + "\n";
    for (const auto& [key, value] : values) text += key + " " + value + "\n";
    outputFile out;
    if (out.open(path)) {
        out.write(text);
        if (out.commit()) return true;
    }
    std::fprintf(stderr, "komorebi: %s; the game goes on without it\n", out.error().c_str());
    return false;
}

std::optional<int> numberIn(const keyedValues& values, const std::string& key, int low, int high) {
    const auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    const std::string& text = found->second;
    if (text.empty() || text.size() > 9) return std::nullopt;
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    if (number < low || number > high) return std::nullopt;
    return number;
}

}  // namespace komorebi
