// SPDX-License-Identifier: MIT
#include "platform/headless/traceFormat.h"

#include <charconv>

namespace komorebi {

std::string formatFloat(float value) {
    char text[32];
    // to_chars with no format or precision gives the shortest text that reads back as the same
    // float. result.ptr marks where that text ends.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string hexBytes(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 0x0F];
    }
    // Empty input becomes "-", so a trace field is never blank and fields stay split by single
    // spaces.
    return out.empty() ? std::string("-") : out;
}

}  // namespace komorebi
