// SPDX-License-Identifier: MIT
#include "platform/text/fontLookup.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>

namespace komorebi {

// Each family is asked for with the language ja added. A match is taken only when its language set
// holds ja exactly and it has a file, because fontconfig's best match can still be a font without
// Japanese. The search stops at the first such file and returns empty when FcInit fails or no
// family qualifies.
std::string findJapaneseFont() {
    if (const char* forced = SDL_getenv("KOMOREBI_FONT"); forced != nullptr && forced[0] != '\0') return forced;
    std::string result;
    if (FcInit() == FcFalse) return result;
    for (const char* family : {"VL Gothic", "IPAGothic", "Noto Sans CJK JP", "sans-serif:lang=ja"}) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult matchResult = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &matchResult);
        if (match != nullptr) {
            FcChar8* file = nullptr;
            FcLangSet* langs = nullptr;
            const bool japanese = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                                  FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
            if (japanese && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
                result = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        // Both patterns are freed on every pass, whether or not a file was found.
        FcPatternDestroy(pattern);
        if (!result.empty()) break;
    }
    return result;
}

}  // namespace komorebi
