// SPDX-License-Identifier: MIT
#include "platform/files/lineFile.h"
#include "platform/text/textCodec.h"
#include "testSupport.h"

namespace komorebi {
namespace {

using lineFileTest = test::worldTest;

// The file "ab\r\n\r\nc" has three lines. readLine returns each line's length without the line
// ending: 2, then 0 for the empty line, then 1 for the last line, which has no newline. After the
// end it returns -1. close gives -1 for a handle already closed, and open gives handle 0 when the
// file cannot be opened.
TEST_F(lineFileTest, readLineReportsLengthsEmptyLinesAndTheEnd) {
    test::writeFile("f", "ab\r\n\r\nc");
    lineFileTable files;
    const int handle = files.open("f");
    ASSERT_NE(handle, 0);
    // The buffer holds 2048 characters plus the terminator.
    char buffer[2049];
    EXPECT_EQ(files.readLine(buffer, 2048, handle), 2);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(files.readLine(buffer, 2048, handle), 0);
    EXPECT_EQ(files.endOfFile(handle), 0);
    EXPECT_EQ(files.readLine(buffer, 2048, handle), 1);
    EXPECT_NE(files.endOfFile(handle), 0);
    EXPECT_EQ(files.readLine(buffer, 2048, handle), -1);
    EXPECT_EQ(files.close(handle), 0);
    EXPECT_EQ(files.close(handle), -1);
    EXPECT_EQ(files.open("missing"), 0);
}

TEST(textCodec, convertsBothWaysAndReplacesBrokenBytes) {
    EXPECT_EQ(cp932ToUtf8("\x82\xa0"), "あ");
    EXPECT_EQ(utf8ToCp932("プログラマー"), "\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x7d\x81\x5b");
    // The 'a' is kept, and the incomplete byte at the end becomes UTF-8's replacement character.
    EXPECT_EQ(cp932ToUtf8("a\x82"), "a\xEF\xBF\xBD");  // a lead byte without its trail byte
}

}  // namespace
}  // namespace komorebi
