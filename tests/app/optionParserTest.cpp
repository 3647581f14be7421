// SPDX-License-Identifier: MIT
#include "app/optionParser.h"

#include <gtest/gtest.h>

namespace komorebi {
namespace {

// What one command line left behind: the values taken and the words passed on.
struct parsed {
    std::string problem;
    int stage = -1;
    std::string root;
    bool quiet = false;
    std::vector<std::string> words;
};

// Builds three options that write into a fresh parsed value and passes parseOptions a word
// callback only when takesWords is true. Left empty, the std::function makes a stray word come
// back as an unknown option.
parsed parse(const std::vector<std::string>& arguments, bool takesWords) {
    parsed result;
    // The handlers capture result by reference, so they are used only inside this call. stage
    // starts at -1, which shows whether --stage was ever stored.
    const std::vector<option> options = {
        {"--stage", "N", storeNumber(result.stage, "--stage", 0, 999)},
        {"--root", "DIR", storeText(result.root, "--root")},
        {"--quiet", nullptr,
         [&result](const std::string&) {
             result.quiet = true;
             // An empty string lets parsing go on. In the joined case quiet stays false because
             // its text was taken as the value of --root.
             return std::string();
         }},
    };
    std::function<void(const std::string&)> word;
    if (takesWords) word = [&result](const std::string& w) { result.words.push_back(w); };
    // problem keeps the first message parseOptions returns, or an empty string when every word was
    // read.
    result.problem = parseOptions(arguments, options, word);
    return result;
}

TEST(optionParserTest, valuesFollowAsTheNextWordOrAfterAnEqualsSign) {
    const parsed spaced = parse({"--stage", "7", "--root", "/tmp/r", "--quiet"}, false);
    EXPECT_EQ(spaced.problem, "");
    EXPECT_EQ(spaced.stage, 7);
    EXPECT_EQ(spaced.root, "/tmp/r");
    EXPECT_TRUE(spaced.quiet);

    // The next word is the value even when it looks like an option; the last of two wins.
    const parsed joined = parse({"--stage=3", "--root=--quiet", "--stage", "12"}, false);
    EXPECT_EQ(joined.problem, "");
    // --stage=3 is read first and --stage 12 later; each store overwrites, so 12 is what remains.
    EXPECT_EQ(joined.stage, 12);
    EXPECT_EQ(joined.root, "--quiet");
    EXPECT_FALSE(joined.quiet);
}

TEST(optionParserTest, wordsGoToTheCommandOnlyWhenItTakesThem) {
    const parsed taken = parse({"replays", "--stage", "2", "more"}, true);
    EXPECT_EQ(taken.problem, "");
    EXPECT_EQ(taken.words, (std::vector<std::string>{"replays", "more"}));
    // With no word callback, the same first word that was passed on above becomes an error that
    // quotes it.
    EXPECT_EQ(parse({"replays"}, false).problem, "unknown option 'replays'");
}

TEST(optionParserTest, everyMistakeIsNamedTheSameWay) {
    struct mistake {
        std::vector<std::string> words;
        const char* named;
    };
    const mistake cases[] = {
        {{"--nope"}, "unknown option '--nope'"},
        {{"-s", "3"}, "unknown option '-s'"},
        {{"--stage"}, "--stage needs N"},
        {{"--quiet=yes"}, "--quiet takes no value"},
        {{"--stage", "x"}, "--stage takes a whole number from 0 to 999, not 'x'"},
        {{"--stage", "1000"}, "--stage takes a whole number from 0 to 999, not '1000'"},
        {{"--stage", "-1"}, "--stage takes a whole number from 0 to 999, not '-1'"},
        {{"--stage", "+3"}, "--stage takes a whole number from 0 to 999, not '+3'"},
        {{"--stage", " 3"}, "--stage takes a whole number from 0 to 999, not ' 3'"},
        {{"--stage="}, "--stage takes a whole number from 0 to 999, not ''"},
        {{"--root="}, "--root needs a value"},
        // The first mistake is the one named; nothing after it is read.
        {{"--stage", "1", "--what", "--stage", "x"}, "unknown option '--what'"},
    };
    for (const mistake& c : cases) {
        // Several cases begin with --stage, so the first word only narrows a failure down to a few
        // rows.
        SCOPED_TRACE(c.words[0]);
        EXPECT_EQ(parse(c.words, false).problem, c.named);
    }
}

TEST(optionParserTest, wholeNumbersAreDigitsWithinTheRange) {
    struct reading {
        const char* text;
        int low;
        int high;
        std::optional<int> number;
    };
    // The bounds are inclusive: "0" fits 0 to 9 and "2000000000" fits its own upper bound.
    // "99999999999" is beyond int, so it must be refused rather than wrapped. Leading zeros are
    // accepted, but a sign, a space, an exponent or a hex prefix is not.
    const reading cases[] = {
        {"0", 0, 9, 0},
        {"007", 0, 9, 7},
        {"2000000000", 0, 2000000000, 2000000000},
        {"2000000001", 0, 2000000000, std::nullopt},
        {"99999999999", 0, 2000000000, std::nullopt},
        {"5", 6, 9, std::nullopt},
        {"", 0, 9, std::nullopt},
        {"1e3", 0, 5000, std::nullopt},
        {"0x9", 0, 99, std::nullopt},
        {"3 ", 0, 9, std::nullopt},
    };
    for (const reading& c : cases) {
        SCOPED_TRACE(c.text);
        // wholeNumber gives an optional: a number for digits within [low, high], and nullopt for
        // anything else, including empty text.
        EXPECT_EQ(wholeNumber(c.text, c.low, c.high), c.number);
    }
}

}  // namespace
}  // namespace komorebi
