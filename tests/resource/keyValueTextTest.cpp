// SPDX-License-Identifier: MIT
#include "resource/keyValueText.h"

#include <gtest/gtest.h>

namespace komorebi {
namespace {

// A line as "number|key|value|separated".
std::vector<std::string> described(const std::string& text, keyValueStyle style) {
    // Flattens each parsed line into one string so a whole reading compares in one EXPECT_EQ.
    std::vector<std::string> lines;
    for (const keyValueLine& line : readKeyValueLines(text, style)) {
        lines.push_back(std::to_string(line.number) + "|" + line.key + "|" + line.value + "|" +
                        (line.separated ? "1" : "0"));
    }
    return lines;
}

// dataFileStyle splits at the first comma and drops a trailing CR; playerFileStyle splits at the
// first space and keeps it. A line without a separator gets its text as key, an empty value and
// separated false; empty text gives no lines, and a final line break adds no empty line.
TEST(keyValueTextTest, linesAreSplitAtTheFirstSeparatorOfTheStyle) {
    struct reading {
        const char* text;
        keyValueStyle style;
        std::vector<std::string> lines;
    };
    const reading cases[] = {
        {"", dataFileStyle, {}},
        {"name,Forest\r\nstages,9\r\n", dataFileStyle, {"1|name|Forest|1", "2|stages|9|1"}},
        // The value keeps later separators: a list of numbers is one value.
        {"par,1,2,3", dataFileStyle, {"1|par|1,2,3|1"}},
        {"a,\r\n\r\nb\r\n", dataFileStyle, {"1|a||1", "2|||0", "3|b||0"}},
        // Only the data's style drops a CR: in a player's file it stays part of the value.
        {"volume 3\r\n", playerFileStyle, {"1|volume|3\r|1"}},
        {"komorebi-settings 1\nlang en\nx\n", playerFileStyle,
         {"1|komorebi-settings|1|1", "2|lang|en|1", "3|x||0"}},
        {"a b c", playerFileStyle, {"1|a|b c|1"}},
    };
    for (const reading& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(described(c.text, c.style), c.lines);
    }
    // text keeps the line as read, minus its CR, even when no separator splits it.
    EXPECT_EQ(readKeyValueLines("head,1\r\nline 2\r\n", dataFileStyle)[1].text, "line 2");
}

// Each entry becomes key, separator, value and a line end, CR LF in the data style and LF in the
// player style; reading back yields the same keys and values in order, because values with spaces
// or commas are split only at the first separator.
TEST(keyValueTextTest, whatIsWrittenReadsBackInItsOrder) {
    const std::vector<std::pair<std::string, std::string>> entries = {{"stages", "20"}, {"name", "A B"}, {"par", "1,2"}};
    EXPECT_EQ(writeKeyValueLines(entries, dataFileStyle), "stages,20\r\nname,A B\r\npar,1,2\r\n");
    EXPECT_EQ(writeKeyValueLines(entries, playerFileStyle), "stages 20\nname A B\npar 1,2\n");
    for (const keyValueStyle style : {dataFileStyle, playerFileStyle}) {
        const std::vector<keyValueLine> lines = readKeyValueLines(writeKeyValueLines(entries, style), style);
        ASSERT_EQ(lines.size(), entries.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].key, entries[i].first);
            EXPECT_EQ(lines[i].value, entries[i].second);
        }
    }
}

}  // namespace
}  // namespace komorebi
