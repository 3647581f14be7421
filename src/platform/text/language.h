// SPDX-License-Identifier: MIT
// Which language the player reads: the game's own Japanese, or English.
#pragma once

#include <optional>
#include <string_view>

namespace komorebi {

enum class language { japanese, english };

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty
// decides, as the C library does: Japanese for "ja" and "ja_*"-like
// values, English for anything else (including "C" and "POSIX"). Null
// arguments count as unset.
language languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The same, read from this process's environment.
language languageFromEnvironment();

// The language a launch shows: the command line's for this launch, else the
// one picked in the options, else the locale's.
language languageShown(std::optional<language> commandLine, std::optional<language> picked, language locale);

// "ja" or "en", as the command line and the settings name them.
std::optional<language> parseLanguage(std::string_view name);
std::string_view languageName(language which);

}  // namespace komorebi
