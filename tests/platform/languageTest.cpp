// SPDX-License-Identifier: MIT
#include "platform/text/language.h"

#include <gtest/gtest.h>

namespace komorebi {
namespace {

struct localeCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    language expected;
};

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
        EXPECT_EQ(languageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(language, namesRoundTripAndOthersAreRefused) {
    for (language which : {language::japanese, language::english})
        EXPECT_EQ(parseLanguage(languageName(which)), which);
    for (const char* bad : {"", "JA", "english", "ja_JP", "e"}) EXPECT_FALSE(parseLanguage(bad)) << bad;
}

}  // namespace
}  // namespace komorebi
