// SPDX-License-Identifier: MIT
#include "platform/web/webPage.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>

namespace komorebi {

namespace {

// A string field of Module.komorebiRequest (set by komorebi.js), empty when missing.
std::string requestField(const char* name) {
    // The script returns either 0 or a pointer to a UTF-8 copy made by allocateUTF8, which is
    // widened through intptr_t into a char pointer. Non-string values pass through String(), so
    // the number 8 arrives as "8".
    char* value = reinterpret_cast<char*>(static_cast<std::intptr_t>(EM_ASM_INT(
        {
            const request = Module.komorebiRequest || {};
            const value = request[UTF8ToString($0)];
            return value === undefined || value === null ? 0 : allocateUTF8(String(value));
        },
        name)));
    // A field that is missing, undefined or null gives an empty string, just as an empty field
    // does.
    if (value == nullptr) return {};
    std::string result = value;
    // allocateUTF8 allocates with malloc on the module heap, so the copy is freed once it has been
    // taken into the std::string.
    std::free(value);
    return result;
}

}  // namespace

extern "C" void komorebi_page_ready();

pageRequest readPageRequest() {
    komorebi_page_ready();
    pageRequest request;
    request.lang = requestField("lang");
    request.browserLang = requestField("browserLang");
    request.pack = requestField("pack");
    request.replay = requestField("replay");
    const std::string every = requestField("shownEvery");
    // atoi gives 0 for text that is not a number, which the next line lifts to 1.
    if (!every.empty()) request.shownEvery = std::atoi(every.c_str());
    if (request.shownEvery < 1) request.shownEvery = 1;
    // Only the exact text "1" turns keep on; "true" or "yes" leaves it off.
    request.keep = requestField("keep") == "1";
    const std::string frames = requestField("frames");
    // Stays -1 when the field is absent; text that is not a number gives 0.
    if (!frames.empty()) request.frames = std::atoi(frames.c_str());
    return request;
}

// "ja", "ja-JP" and "ja_JP" match. "jav" and "JA" do not, because the comparison is
// case-sensitive.
bool browserPrefersJapanese(const std::string& browserLang) {
    return browserLang.size() >= 2 && browserLang.compare(0, 2, "ja") == 0 &&
           (browserLang.size() == 2 || browserLang[2] == '-' || browserLang[2] == '_');
}

// Does nothing when the page has set no Module.komorebiHear.
void tellPage(const std::string& what, const std::string& detail) {
    EM_ASM(
        {
            if (Module.komorebiHear) Module.komorebiHear(UTF8ToString($0), UTF8ToString($1));
        },
        what.c_str(), detail.c_str());
}

const char* webDataRoot() { return "/game"; }

}  // namespace komorebi
