// SPDX-License-Identifier: MIT
#include "app/commandLine.h"

#include <gtest/gtest.h>

namespace komorebi {
namespace {

// One command line carries every option. It is followed by an empty one, where fullscreen and lang
// stay empty optionals, so "not given" can be told apart from false or Japanese.
TEST(commandLineTest, everyOptionIsUnderstood) {
    const commandLineResult all = parseCommandLine(
        {"--fullscreen", "--mute", "--data", "/opt/k", "--reset-progress", "--lang", "en", "--help", "--version"});
    ASSERT_EQ(all.error, "");
    EXPECT_EQ(all.options.fullscreen, std::optional<bool>(true));
    EXPECT_TRUE(all.options.mute);
    EXPECT_EQ(all.options.dataDirectory, "/opt/k");
    EXPECT_TRUE(all.options.resetProgress);
    EXPECT_EQ(all.options.lang, std::optional<language>(language::english));
    EXPECT_TRUE(all.options.help);
    EXPECT_TRUE(all.options.version);

    const commandLineResult none = parseCommandLine({});
    EXPECT_EQ(none.error, "");
    EXPECT_FALSE(none.options.fullscreen.has_value());
    EXPECT_FALSE(none.options.mute);
    EXPECT_FALSE(none.options.lang.has_value());
    EXPECT_EQ(none.options.dataDirectory, "");

    // The last of --fullscreen and --window wins; values may follow an '='.
    const commandLineResult windowed = parseCommandLine({"--fullscreen", "--window", "--data=/d", "--lang=ja"});
    ASSERT_EQ(windowed.error, "");
    EXPECT_EQ(windowed.options.fullscreen, std::optional<bool>(false));
    EXPECT_EQ(windowed.options.dataDirectory, "/d");
    EXPECT_EQ(windowed.options.lang, std::optional<language>(language::japanese));
}

// Each error must name the offending word exactly. "--data" with no following word and "--data="
// with an empty value give different messages.
TEST(commandLineTest, mistakesAreNamed) {
    struct mistake {
        std::vector<std::string> words;
        const char* named;
    };
    const mistake cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"-h"}, "unknown option '-h'"},
        {{"stage3"}, "unknown option 'stage3'"},
        {{"--data"}, "--data needs DIR"},
        {{"--data="}, "--data needs a folder"},
        {{"--lang", "fr"}, "--lang must be ja or en, not 'fr'"},
        {{"--lang"}, "--lang needs ja|en"},
        {{"--mute=1"}, "--mute takes no value"},
    };
    for (const mistake& c : cases) {
        // The first word labels a failing case in the test output.
        SCOPED_TRACE(c.words[0]);
        EXPECT_EQ(parseCommandLine(c.words).error, c.named);
    }
}

// Both usage texts must list every option and the environment variable. The Japanese heading
// appears only in the Japanese text, and the English text starts its usage line with the program
// name.
TEST(commandLineTest, usageListsEveryOptionInTheChosenLanguage) {
    for (const language which : {language::japanese, language::english}) {
        const std::string text = usageText(which);
        for (const char* option : {"--help", "--version", "--fullscreen", "--window", "--mute", "--data DIR",
                                   "--reset-progress", "--lang ja|en", "KOMOREBI_DATA"})
            EXPECT_NE(text.find(option), std::string::npos) << option;
    }
    EXPECT_NE(usageText(language::japanese).find("使い方"), std::string::npos);
    EXPECT_EQ(usageText(language::english).find("使い方"), std::string::npos);
    EXPECT_NE(usageText(language::english).find("Usage: komorebi"), std::string::npos);
}

}  // namespace
}  // namespace komorebi
