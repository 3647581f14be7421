// SPDX-License-Identifier: MIT
#include "platform/text/textCodec.h"

#include <cerrno>
#include <iconv.h>

namespace komorebi {

namespace {

// Converts through iconv into a 512-byte stack chunk that is appended after each call. If iconv
// cannot open this pair of encodings, the input comes back unchanged.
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
            // E2BIG only means the chunk filled up. What it held is already appended, so the loop
            // calls iconv again with an empty chunk.
            if (errno == E2BIG) continue;
            // Invalid or truncated sequence: replace one byte and go on.
            output += replacement;
            ++in;
            --inLeft;
            // Resets iconv's conversion state so that decoding starts fresh at the byte after the
            // skipped one. A sequence cut off at the end of the input is replaced one byte at a
            // time in the same way.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return output;
}

}  // namespace

std::string cp932ToUtf8(const std::string& cp932) { return convert("UTF-8", "CP932", cp932, "\xEF\xBF\xBD"); }

std::string utf8ToCp932(const std::string& utf8) { return convert("CP932", "UTF-8", utf8, "?"); }

}  // namespace komorebi
