// SPDX-License-Identifier: MIT
#include "platform/text/language.h"

#include <cstdlib>

namespace komorebi {

namespace {

bool isSet(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

language languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    // An empty value counts as unset, so LC_ALL="" with LANG="ja_JP.UTF-8" picks LANG and gives
    // Japanese.
    const char* chosen = isSet(lcAll) ? lcAll : isSet(lcMessages) ? lcMessages : isSet(lang) ? lang : "";
    const std::string_view value(chosen);
    // "ja", "ja_JP.UTF-8", "ja_JP@euro"; not "jam" or "japanese-ish" names.
    const bool japanese = value.size() >= 2 && value.substr(0, 2) == "ja" &&
                          (value.size() == 2 || value[2] == '_' || value[2] == '.' || value[2] == '@');
    return japanese ? language::japanese : language::english;
}

language languageFromEnvironment() {
    return languageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

language languageShown(std::optional<language> commandLine, std::optional<language> picked, language locale) {
    // The command line wins even over the options: a picked english with a command-line japanese
    // gives japanese.
    return commandLine.value_or(picked.value_or(locale));
}

// Only the exact names match: "JA" or "ja_JP" give nullopt.
std::optional<language> parseLanguage(std::string_view name) {
    if (name == "ja") return language::japanese;
    if (name == "en") return language::english;
    return std::nullopt;
}

// The inverse of parseLanguage, so a saved name reads back as the same language.
std::string_view languageName(language which) { return which == language::japanese ? "ja" : "en"; }

}  // namespace komorebi
