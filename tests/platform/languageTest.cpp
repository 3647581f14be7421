// SPDX-License-Identifier: MIT
#include "platform/text/language.h"

#include <gtest/gtest.h>

namespace komorebi {
namespace {

// A null field stands for an unset variable.
struct localeCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    language expected;
};

// The first variable that is set and non-empty decides, in the order LC_ALL, LC_MESSAGES, LANG. It
// gives Japanese only when its language part is exactly "ja", whatever follows after "_", "." or
// "@"; so "jam" gives English, and so does having none set.
TEST(language, theFirstSetLocaleVariableDecides) {
    const localeCase cases[] = {
        {nullptr, nullptr, nullptr, language::english},
        {nullptr, nullptr, "ja_JP.UTF-8", language::japanese},
        {nullptr, nullptr, "ja", language::japanese},
        {nullptr, nullptr, "ja_JP@euro", language::japanese},
        {nullptr, nullptr, "en_GB.UTF-8", language::english},
        {nullptr, nullptr, "C", language::english},
        {nullptr, nullptr, "jam", language::english},
        {"", "", "ja_JP.eucJP", language::japanese},        // empty counts as unset
        {"C", nullptr, "ja_JP.UTF-8", language::english},   // LC_ALL wins over LANG
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", language::japanese},
        {"en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", language::english},
    };
    for (const localeCase& c : cases) {
        // A null field prints as "-", because streaming a null char pointer is undefined.
        EXPECT_EQ(languageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

// A language given on the command line wins over the one picked in the options, which wins over
// the locale.
TEST(language, theCommandLineThenTheOptionsPickThenTheLocaleDecide) {
    struct shownCase {
        std::optional<language> commandLine;
        std::optional<language> picked;  // in the options; none: the locale's, or reset to it
        language locale;
        language expected;
    };
    constexpr auto ja = language::japanese;
    constexpr auto en = language::english;
    const shownCase cases[] = {
        {std::nullopt, std::nullopt, ja, ja},
        {std::nullopt, std::nullopt, en, en},  // never picked: the locale, whatever was played before
        {std::nullopt, en, ja, en},            // the options' pick over the locale
        {std::nullopt, ja, en, ja},
        {en, ja, ja, en},                      // --lang for this launch over the pick
        {ja, std::nullopt, en, ja},
    };
    for (const shownCase& c : cases) EXPECT_EQ(languageShown(c.commandLine, c.picked, c.locale), c.expected);
}

TEST(language, namesRoundTripAndOthersAreRefused) {
    for (language which : {language::japanese, language::english})
        EXPECT_EQ(parseLanguage(languageName(which)), which);
    // Names are matched exactly and case-sensitively, so upper case, full words, locale strings
    // and prefixes are all refused.
    for (const char* bad : {"", "JA", "english", "ja_JP", "e"}) EXPECT_FALSE(parseLanguage(bad)) << bad;
}

}  // namespace
}  // namespace komorebi
