// SPDX-License-Identifier: MIT
#include "platform/headless/traceFormat.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <version>
#include <cmath>
#include <limits>

namespace komorebi {

std::string formatFloat(float value) {
#if defined(__cpp_lib_to_chars)
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
#else
    return formatFloatByPrintf(value);
#endif
}

// The fewest significant digits that read back as the same float, written the shorter way
// of fixed or scientific (fixed on a tie): what std::to_chars writes, for libraries that
// lack its floating-point form.
std::string formatFloatByPrintf(float value) {
    if (value != value) return "nan";
    const bool negative = std::signbit(value);
    const std::string sign = negative ? "-" : "";
    if (value == 0.0F) return sign + "0";
    if (value == std::numeric_limits<float>::infinity() || value == -std::numeric_limits<float>::infinity())
        return sign + "inf";
    char text[48];
    for (int precision = 0; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(negative ? -value : value));
        if (std::strtof(text, nullptr) == (negative ? -value : value)) break;
    }
    std::string digits;
    const char* at = text;
    for (; *at != 'e'; ++at) {
        if (*at != '.') digits += *at;
    }
    const int exponent = std::atoi(at + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int count = static_cast<int>(digits.size());
    std::string fixed;
    if (exponent >= 0) {
        if (count <= exponent + 1) {
            // A whole number is written with all its digits, as exact as the float is.
            std::snprintf(text, sizeof text, "%.0f", static_cast<double>(negative ? -value : value));
            fixed = text;
        }
        else fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." + digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const int size = exponent < 0 ? -exponent : exponent;
    std::string scientific = digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : std::string()) + "e" +
                             (exponent < 0 ? "-" : "+") + (size < 10 ? "0" : "") + std::to_string(size);
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

std::string hexBytes(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 0x0F];
    }
    return out.empty() ? std::string("-") : out;
}

}  // namespace komorebi
