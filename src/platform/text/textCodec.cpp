// SPDX-License-Identifier: MIT
#include "platform/text/textCodec.h"

#include <cerrno>
#include <iconv.h>

namespace komorebi {

namespace {

std::string convert(const char* to, const char* from, const std::string& input, const std::string& replacement) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return input;
    std::string output;
    output.reserve(input.size() * 2);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char chunk[512];
    while (inLeft > 0) {
        char* out = chunk;
        std::size_t outLeft = sizeof chunk;
        const std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(chunk, static_cast<std::size_t>(out - chunk));
        if (result == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) continue;
            // Invalid or truncated sequence: replace one byte and go on.
            output += replacement;
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return output;
}

// Where the C library knows CP932 only as Shift_JIS (musl, in the browser), these are the
// characters the two read differently: Shift_JIS's first, CP932's second.
constexpr const char* shiftJisDiffers[][2] = {
    {"\xE3\x80\x9C", "\xEF\xBD\x9E"},  // wave dash / fullwidth tilde
    {"\xE2\x80\x96", "\xE2\x88\xA5"},  // double vertical line / parallel to
    {"\xE2\x88\x92", "\xEF\xBC\x8D"},  // minus sign / fullwidth hyphen-minus
    {"\xC2\xA2", "\xEF\xBF\xA0"},          // cent sign
    {"\xC2\xA3", "\xEF\xBF\xA1"},          // pound sign
    {"\xC2\xAC", "\xEF\xBF\xA2"},          // not sign
};

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool hasCp932() {
    static const bool known = [] {
        iconv_t cd = iconv_open("UTF-8", "CP932");
        if (cd == reinterpret_cast<iconv_t>(-1)) return false;
        iconv_close(cd);
        return true;
    }();
    return known;
}

}  // namespace

std::string cp932ToUtf8(const std::string& cp932) {
    if (hasCp932()) return convert("UTF-8", "CP932", cp932, "\xEF\xBF\xBD");
    std::string text = convert("UTF-8", "SHIFT_JIS", cp932, "\xEF\xBF\xBD");
    for (const auto& pair : shiftJisDiffers) text = replaceAll(std::move(text), pair[0], pair[1]);
    return text;
}

std::string utf8ToCp932(const std::string& utf8) {
    if (hasCp932()) return convert("CP932", "UTF-8", utf8, "?");
    std::string text = utf8;
    for (const auto& pair : shiftJisDiffers) text = replaceAll(std::move(text), pair[1], pair[0]);
    return convert("SHIFT_JIS", "UTF-8", text, "?");
}

}  // namespace komorebi
