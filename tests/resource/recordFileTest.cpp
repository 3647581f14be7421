// SPDX-License-Identifier: MIT
#include "resource/recordFile.h"

#include "platform/fatalError.h"
#include "testSupport.h"

namespace komorebi {
namespace {

class recordFileTest : public test::worldTest {
protected:
    // Every record of a file, or the error text that stopped the reading.
    std::vector<std::vector<std::string>> records(const std::string& bytes, std::string* error = nullptr) {
        // Records are read until readRecord reports the end. The vector is cleared each time
        // because readRecord appends. A fatalError stops the loop, and the records read so far are
        // still returned.
        test::writeFile("file", bytes);
        std::vector<std::vector<std::string>> result;
        try {
            recordFile reader;
            reader.open("r", "file");
            std::vector<std::string> fields;
            while (!reader.readRecord(fields)) {
                result.push_back(fields);
                fields.clear();
            }
        } catch (const fatalError& text) {
            if (error != nullptr) *error = text.what();
        }
        return result;
    }
    using rows = std::vector<std::vector<std::string>>;
};

TEST_F(recordFileTest, fieldsSplitAtEveryCommaWithoutTrimming) {
    EXPECT_EQ(records("1,2,3\r\n"), (rows{{"1", "2", "3"}}));
    EXPECT_EQ(records("a,,b,\r\n"), (rows{{"a", "", "b", ""}}));
    // Spaces around fields are kept, so " 1" stays " 1".
    EXPECT_EQ(records(" 1, 2\r\n"), (rows{{" 1", " 2"}}));
}

TEST_F(recordFileTest, lastLineWithOrWithoutLineEnd) {
    EXPECT_EQ(records("a,b\r\nc"), (rows{{"a", "b"}, {"c"}}));
    EXPECT_EQ(records("a,b\r\nc\r\n"), (rows{{"a", "b"}, {"c"}}));
    EXPECT_EQ(records(""), rows{});
}

TEST_F(recordFileTest, emptyLineIsFatalAnywhere) {
    // An empty line in the middle, at the end, or as the whole file stops the reading. The case is
    // told apart by its length.
    for (const std::string bytes : {"a\r\n\r\nb", "a\r\nb\r\n\r\n", "\r\n"}) {
        std::string error;
        records(bytes, &error);
        // The message begins with the file name given to open.
        EXPECT_EQ(error, "fileファイルのレコードの読み込みに失敗しました。") << bytes.size();
    }
}

TEST_F(recordFileTest, loneLineFeedStaysInsideTheLine) {
    // Only CR LF ends a line. A lone LF becomes part of the field, which here joins "b" and "c".
    EXPECT_EQ(records("a,b\nc,d\n"), (rows{{"a", "b\nc", "d"}}));
    // A stray CR before the CR LF does not appear in the field.
    EXPECT_EQ(records("x\r\r\n"), (rows{{"x"}}));
}

TEST_F(recordFileTest, longLinesComeInPiecesWithoutSplittingDoubleByteCharacters) {
    // Lines come in pieces of at most 2047 bytes: 3000 bytes give 2047 and then 953.
    EXPECT_EQ(records(std::string(3000, 'x')), (rows{{std::string(2047, 'x')}, {std::string(953, 'x')}}));
    // 2046 single bytes then a double-byte character: the pair moves whole to the next piece.
    const std::string pair = "\x82\xa0";
    // 2046 bytes plus the two-byte pair would be 2048, more than 2047. The first piece stops at
    // 2046 and the pair starts the second one.
    const auto pieces = records(std::string(2046, 'y') + pair + "z\r\n");
    ASSERT_EQ(pieces.size(), 2U);
    EXPECT_EQ(pieces[0][0], std::string(2046, 'y'));
    EXPECT_EQ(pieces[1][0], pair + "z");
    // A line exactly at the limit keeps its own line end; no empty line follows.
    EXPECT_EQ(records(std::string(2047, 'w') + "\r\nv\r\n"), (rows{{std::string(2047, 'w')}, {"v"}}));
}

TEST_F(recordFileTest, readRecordAppendsToExistingFields) {
    test::writeFile("file", "b,c\r\n");
    recordFile reader;
    reader.open("r", "file");
    std::vector<std::string> fields{"a"};
    EXPECT_FALSE(reader.readRecord(fields));
    EXPECT_EQ(fields, (std::vector<std::string>{"a", "b", "c"}));
    // At the end readRecord returns true and appends one empty field to what is already there.
    EXPECT_TRUE(reader.readRecord(fields));  // the end appends one empty field
    EXPECT_EQ(fields.back(), "");
}

TEST_F(recordFileTest, openReadAndCloseErrors) {
    recordFile reader;
    try {
        // The path does not exist in the test's folder, so open throws with both the path and the
        // mode in its message.
        reader.open("r", "data/text/map_3");
        FAIL();
    } catch (const fatalError& error) {
        EXPECT_STREQ(error.what(), "data/text/map_3をrでオープンできませんでした。");
    }
    recordFile closed;
    std::string line;
    try {
        closed.readLine(line);
        FAIL();
    } catch (const fatalError& error) {
        EXPECT_STREQ(error.what(), "読み込みエラー：ファイルがオープンされていません。");
    }
    // Closing a reader that never opened anything does not throw.
    closed.close();  // nothing open: nothing happens
    test::writeFile("file", "x\r\n");
    reader.open("r", "file");
    EXPECT_FALSE(reader.readLine(line));
    line = "kept";
    // At the end readLine returns true and leaves its argument as it was.
    EXPECT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, "kept");  // the end leaves the line untouched
    reader.close();
    // Every open made in this test has been matched by a close.
    EXPECT_EQ(platform_->openFileCount(), 0);
}

TEST_F(recordFileTest, directoryIsNotAFile) {
    std::filesystem::create_directories("folder");
    recordFile reader;
    EXPECT_THROW(reader.open("r", "folder"), fatalError);
}

// Leading spaces are skipped, a trailing non-digit ends the number, text without digits gives 0,
// and an overflow stops at 2147483647.
TEST(textToInt, standardDecimalConversion) {
    EXPECT_EQ(textToInt("1"), 1);
    EXPECT_EQ(textToInt(" 1"), 1);
    EXPECT_EQ(textToInt("1x"), 1);
    EXPECT_EQ(textToInt(""), 0);
    EXPECT_EQ(textToInt("abc"), 0);
    EXPECT_EQ(textToInt("-7"), -7);
    EXPECT_EQ(textToInt("99999999999"), 2147483647);
}

}  // namespace
}  // namespace komorebi
