// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/headless/traceFormat.h"

namespace komorebi {
namespace {

std::string byToChars(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The browser build writes state lines with printf; they must read exactly as the desktop's.
TEST(traceFormat, printfFormMatchesToCharsOnChosenValues) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0F, "0"},        {-0.0F, "-0"},        {312.5F, "312.5"},   {432.0F, "432"},
        {0.1F, "0.1"},      {-1.25F, "-1.25"},    {1e10F, "1e+10"},    {123456790.0F, "123456792"},
        {1e-5F, "1e-05"},   {0.001F, "0.001"},    {3.4028235e38F, "3.4028235e+38"},
        {1.4e-45F, "1e-45"}, {100.0F, "100"},     {1e5F, "1e+05"},    {123456.0F, "123456"},    {2.5e-3F, "0.0025"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(byToChars(c.value), c.text) << c.text;
        EXPECT_EQ(formatFloatByPrintf(c.value), c.text) << c.text;
    }
}

TEST(traceFormat, printfFormMatchesToCharsAcrossTheFloats) {
    // A stride through every bit pattern, both signs, all exponents.
    std::uint64_t differ = 0;
    std::string first;
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFULL; bits += 65537) {
        const auto word = static_cast<std::uint32_t>(bits);
        float value = 0.0F;
        std::memcpy(&value, &word, sizeof value);
        if (value != value) continue;
        const std::string expected = byToChars(value);
        if (formatFloatByPrintf(value) != expected) {
            if (first.empty()) first = expected;
            ++differ;
        }
    }
    EXPECT_EQ(differ, 0U) << "first: " << first;
}

}  // namespace
}  // namespace komorebi
