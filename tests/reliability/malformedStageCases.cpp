// SPDX-License-Identifier: MIT
// Long lines, stage shapes and gimmick files.
#include <filesystem>
#include <set>
#include <string>

#include "malformedData.h"
#include "platform/headless/traceFormat.h"

namespace komorebi::test::malformed {

namespace fs = std::filesystem;

std::vector<malformedCase> stageContentCases() {
    std::vector<malformedCase> all;
    // --- long lines ---
    // Row 0 comes back as 2047 bytes (1024 cells) and the rest (477 cells) as row 2.
    all.push_back({"line_of_3000_bytes_as_row_0",
                   [] {
                       std::string row;
                       // 1500 cells joined by commas come to 1 + 1499 * 2 = 2999 bytes.
                       for (int i = 0; i < 1500; ++i) row += i == 0 ? "0" : ",0";
                       // substr drops the first row of a 1500-wide generated stage, using this
                       // row's length plus its CRLF, so the hand-built row takes its place and the
                       // rest of the stage stays.
                       writeFile(mapPath, row + "\r\n" + stageText(flatStage(1500)).substr(row.size() + 2));
                   },
                   startAt::stage0, "", 100, mapPath + ": 2行目のセル数が1行目より少なくなっています"});
    all.push_back({"line_of_3000_bytes_below_the_screen",
                   [] {
                       std::string row;
                       for (int i = 0; i < 1500; ++i) row += i == 0 ? "1" : ",1";
                       // The long row is appended after the last row, so it lies below the playing
                       // area, and splitting it must not make the run fail.
                       writeFile(mapPath, stageText(flatStage()) + row + "\r\n");
                   },
                   startAt::stage0, "", 300, "", [](const runOutcome& run) { EXPECT_EQ(run.failures, 0); }});
    all.push_back({"opening_page_of_3000_bytes_is_two_pages",
                   [] {
                       std::string page;
                       // 1500 two-byte pairs make a 3000-byte page.
                       for (int i = 0; i < 1500; ++i) page += "\x82\xa0";
                       writeFile("data/text/opening", page + "\r\n");
                   },
                   startAt::opening, clicks(10, 20, 5), 200, "", [](const runOutcome& run) {
                       std::set<std::size_t> lengths;
                       // Texts are traced in hex, two digits per byte, so size / 2 counts the
                       // bytes.
                       for (const auto& text : run.drawnTexts()) lengths.insert(text.size() / 2);
                       // A double-byte character is never cut: 2046 bytes, then the other 954.
                       EXPECT_EQ(lengths.count(2046), 1U);
                       EXPECT_EQ(lengths.count(954), 1U);
                       // The largest piece is 2046 bytes, so no page holds more than that.
                       EXPECT_EQ(*lengths.rbegin(), 2046U);
                       EXPECT_EQ(run.subDisplays.count(2), 1U);
                   }});
    // --- stage shapes ---
    all.push_back({"stage_row_shorter_than_row_0",
                   [] {
                       auto rows = flatStage();
                       rows[9].resize(19);
                       writeStage(0, rows);
                   },
                   startAt::stage0, "", 100, mapPath + ": 10行目のセル数が1行目より少なくなっています"});
    all.push_back({"stage_row_longer_than_row_0",
                   [] {
                       auto rows = flatStage();
                       // Rows 14 and 3 grow to 30 and 25 cells, padded with codes 1 and 7.
                       rows[14].resize(30, 1);
                       rows[3].resize(25, 7);
                       writeStage(0, rows);
                   },
                   startAt::stage0, "", 600, "", [](const runOutcome& run) {
                       EXPECT_EQ(run.failures, 0);
                       // The stage is as wide as row 0: the view never scrolls onto the extra cells.
                       for (const auto& line : run.trace) {
                           // Only lines that yield frame, op, path and a number, and whose path
                           // ends in /goal.png, are checked. Every other line is skipped.
                           std::istringstream words(line);
                           std::string frame, op, path;
                           float left = 0.0F;
                           if (words >> frame >> op >> path >> left && path.ends_with("/goal.png")) {
                               EXPECT_GE(left, 640.0F) << line;
                           }
                       }
                   }});
    // flatStage(19) is one column under the 20-cell minimum.
    all.push_back({"stage_narrower_than_20_cells", [] { writeStage(0, flatStage(19)); }, startAt::stage0, "", 100,
                   mapPath + ": ステージの幅が20マス未満です"});
    // Without a start sign she starts at the top of the last column, falls onto the ground and walks out.
    all.push_back({"stage_without_start_sign",
                   [] {
                       auto rows = flatStage();
                       // Clearing row 13, column 1 removes the start sign. She must still land
                       // once (the down pose) and clear the stage.
                       rows[13][1] = 0;
                       writeStage(0, rows);
                   },
                   startAt::stage0, "", 400, "", [](const runOutcome& run) {
                       EXPECT_EQ(run.heroineKeys.count("down"), 1U);
                       EXPECT_EQ(run.failures, 0);
                       EXPECT_EQ(run.clears, 1);
                   }});
    // Codes the game does not know are not drawn, build nothing and are never solid.
    all.push_back({"unknown_cell_codes",
                   [] {
                       auto rows = flatStage();
                       const int unknown[] = {14, 99, -1, 2147483647, 100000};
                       for (int i = 0; i < 5; ++i) rows[13][static_cast<std::size_t>(3 + i)] = unknown[i];
                       // INT_MIN is written as -2147483647 - 1 because 2147483648 does not fit in
                       // an int, so the literal -2147483648 would have a wider type.
                       rows[2][10] = -2147483647 - 1;
                       writeStage(0, rows);
                   },
                   startAt::stage0, "", 700, "", [](const runOutcome& run) {
                       // mostGimmicks staying 0 shows that none of the unknown codes built a
                       // gimmick.
                       EXPECT_EQ(run.mostGimmicks, 0U);
                       EXPECT_EQ(run.failures, 0);
                   }});
    all.push_back({"fields_out_of_range_saturate",
                   [] {
                       std::string text = stageText(flatStage());
                       // substr(4) drops the first two one-digit cells and their commas. The two
                       // 20-digit values exceed even the 64-bit range, and the case name expects
                       // them to be clamped instead of rejected.
                       writeFile(mapPath, "99999999999999999999,-99999999999999999999," + text.substr(4));
                   },
                   startAt::stage0, "", 300, "", [](const runOutcome& run) { EXPECT_EQ(run.failures, 0); }});
    // --- gimmick files ---
    for (int fields = 1; fields <= 3; ++fields) {
        // lines[fields - 1] holds exactly fields fields, always fewer than four.
        static const char* lines[] = {"7", "7,1", "7,1,3"};
        const std::string bad = lines[fields - 1];
        all.push_back({"gimmick_line_with_" + std::to_string(fields) + "_fields",
                       [bad] { writeGimmicks(0, "5,1,3,3\r\n" + bad + "\r\n"); }, startAt::stage0, "", 100,
                       gimmickPath + ": 2行目の項目が4つありません"});
    }
    all.push_back({"gimmick_fields_not_numbers", [] { writeGimmicks(0, "x,y,z,w\r\n5,a,b,c,d,e\r\n"); },
                   startAt::stage0, "", 300, "", [](const runOutcome& run) { EXPECT_EQ(run.failures, 0); }});
    // Column 20 must be reported as just past the grid's right edge. The two cases after it cover
    // row 16, below the grid, and column -1.
    all.push_back({"gimmick_cell_right_of_the_grid", [] { writeGimmicks(0, "5,1,3,3\r\n5,1,20,3\r\n"); },
                   startAt::stage0, "", 100, gimmickPath + ": 2行目のセル(20,3)がステージの外です"});
    all.push_back({"gimmick_cell_below_the_grid", [] { writeGimmicks(0, "5,1,3,16\r\n"); }, startAt::stage0, "",
                   100, gimmickPath + ": 1行目のセル(3,16)がステージの外です"});
    all.push_back({"gimmick_cell_negative", [] { writeGimmicks(0, "5,1,-1,3\r\n"); }, startAt::stage0, "", 100,
                   gimmickPath + ": 1行目のセル(-1,3)がステージの外です"});
    // The switch in column 5 rewrites only for the name "5": she then bumps into the new ground.
    all.push_back({"switch_name_matches", [] { switchStage("5"); }, startAt::stage0, "", 700, "",
                   [](const runOutcome& run) {
                       EXPECT_EQ(run.failures, 1);
                       EXPECT_EQ(run.heroineKeys.count("bump"), 1U);
                   }});
    // Names are compared as text, so "05" never matches "5" even though both are the same number.
    all.push_back({"switch_name_with_leading_zero_never_matches", [] { switchStage("05"); }, startAt::stage0, "",
                   700, "", [](const runOutcome& run) {
                       EXPECT_EQ(run.failures, 0);
                       EXPECT_EQ(run.heroineKeys.count("bump"), 0U);
                   }});
    return all;
}

}  // namespace komorebi::test::malformed
