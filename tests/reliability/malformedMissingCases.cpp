// SPDX-License-Identifier: MIT
// Missing and empty files, and empty lines and line ends.
#include <filesystem>
#include <set>
#include <string>

#include "malformedData.h"
#include "platform/headless/traceFormat.h"

namespace komorebi::test::malformed {

namespace fs = std::filesystem;

// Builds the cases where a data file is removed, emptied or replaced by a folder, or where it
// holds empty lines or bare LF line ends. Ten pictures, one from each picture directory, are
// removed in a loop. Each run starts at the earliest scene that loads that picture. The other
// cases pair a damaging lambda either with the error text the run must report or with a check on
// the runOutcome where play is meant to go on. Every lambda captures what it uses by value,
// because it runs after this function returns.
std::vector<malformedCase> missingAndEmptyCases() {
    std::vector<malformedCase> all;
    // --- a missing picture in each directory ---
    const std::pair<const char*, startAt> pictures[] = {
        {"data/graph/tmLogo/team_logo_word3.png", startAt::logo},
        {"data/graph/title/title.png", startAt::logo},
        {"data/graph/gamaMain/bg/main_forest2.png", startAt::opening},
        {"data/graph/gamaMain/player/crush.png", startAt::stage0},
        {"data/graph/gamaMain/object/trap_work.png", startAt::stage0},
        {"data/graph/gamaMain/pause/pause.png", startAt::stage0},
        {"data/graph/gamaMain/gameover/continue.png", startAt::stage0},
        {"data/graph/gamaMain/etc/number7.png", startAt::stage0},
        {"data/graph/etc/message_box.png", startAt::ending},
        {"data/graph/ending/wolf2.png", startAt::ending},
    };
    // Each pair gives a picture path and the scene to start from. The path is copied into a
    // std::string so the lambda can own it.
    for (const auto& [path, from] : pictures) {
        const std::string file = path;
        // For example, data/graph/gamaMain/player/crush.png becomes missing_player_crush and
        // data/graph/title/title.png becomes missing_title_title. Names stay unique only while no
        // two pictures share both folder and stem.
        std::string name = "missing_" + fs::path(file).parent_path().filename().string() + "_" +
                           fs::path(file).stem().string();
        // The title's pictures are loaded after the 515 logo frames.
        all.push_back({name, [file] { removeFile(file); }, from, "", 600, missingPicture(file)});
    }
    // Loaded straight through the platform: a missing one only draws nothing.
    all.push_back({"missing_select_frame_draws_nothing", [] { removeFile("data/graph/title/select_frame.png"); },
                   startAt::logo, "520 mouse 325 315\n560 press left\n", 700, "", [](const runOutcome& run) {
                       // "-" in the path slot is how the trace records a draw that has no image,
                       // so the call still happens with its full rectangle.
                       EXPECT_TRUE(run.traced("drawStretched - 250 290 400 340 1"));
                       EXPECT_EQ(run.subDisplays.count(1), 1U);  // the start item still works
                   }});
    all.push_back({"missing_message_box_in_opening_draws_nothing",
                   [] { removeFile("data/graph/etc/message_box.png"); }, startAt::opening, clicks(10, 20, 6), 300,
                   "", [](const runOutcome& run) {
                       // The message box is still drawn with no image, and the opening still moves
                       // on.
                       EXPECT_TRUE(run.traced("drawImage - 0 435 0"));
                       EXPECT_EQ(run.subDisplays.count(2), 1U);
                   }});
    // --- missing sounds and texts ---
    all.push_back({"missing_logo_sound", [] { removeFile("data/se/team_logo.mp3"); }, startAt::logo, "", 100,
                   "サウンド読み込みエラー：data/se/team_logo.mp3が存在するかを確認してください"});
    // The calm music is loaded from stage 0 and the tense music only from stage 4, so each case
    // starts where its file is first needed.
    all.push_back({"missing_calm_music", [] { removeFile("data/se/v5.mp3"); }, startAt::stage0, "", 100,
                   "data/se/v5.mp3が読み込めませんでした"});
    all.push_back({"missing_tense_music", [] { removeFile("data/se/n43.mp3"); }, startAt::stage4, "", 100,
                   "data/se/n43.mp3が読み込めませんでした"});
    all.push_back({"missing_opening", [] { removeFile("data/text/opening"); }, startAt::opening, "", 100,
                   cannotOpen("data/text/opening")});
    all.push_back({"missing_ending", [] { removeFile("data/text/ending"); }, startAt::ending, "", 100,
                   cannotOpen("data/text/ending")});
    all.push_back({"missing_map", [] { removeFile(mapPath); }, startAt::stage0, "", 100, cannotOpen(mapPath)});
    all.push_back({"missing_gimmicks", [] { removeFile(gimmickPath); }, startAt::stage0, "", 100,
                   cannotOpen(gimmickPath)});
    all.push_back({"folder_in_place_of_the_map",
                   [] {
                       // The file is removed first because create_directory cannot make a
                       // directory over an existing regular file.
                       removeFile(mapPath);
                       fs::create_directory(mapPath);
                   },
                   startAt::stage0, "", 100, cannotOpen(mapPath)});
    all.push_back({"folder_in_place_of_a_sound",
                   [] {
                       removeFile("data/se/v5.mp3");
                       fs::create_directory("data/se/v5.mp3");
                   },
                   startAt::stage0, "", 100, "data/se/v5.mp3が読み込めませんでした"});
    // The title starts a play-through from stage 0 with its opening.
    all.push_back({"missing_map_from_the_title", [] { removeFile(mapPath); }, startAt::logo,
                   "520 mouse 325 315\n560 press left\n", 700, cannotOpen(mapPath)});
    // --- empty files ---
    all.push_back({"empty_map", [] { writeFile(mapPath, ""); }, startAt::stage0, "", 100,
                   mapPath + ": ステージに行がありません"});
    // An empty gimmick file is valid, so the stage must play 300 frames with no failure.
    all.push_back({"empty_gimmicks_is_a_stage_without_switches", [] { writeGimmicks(0, ""); }, startAt::stage0,
                   "", 300, "", [](const runOutcome& run) { EXPECT_EQ(run.failures, 0); }});
    all.push_back({"empty_opening_shows_nothing_then_plays", [] { writeFile("data/text/opening", ""); },
                   startAt::opening, clicks(10, 20, 3), 200, "", [](const runOutcome& run) {
                       // Every traced opening text must be "-", and the streamed note explains the
                       // failure if one appears.
                       for (const auto& text : run.openingTexts()) EXPECT_EQ(text, "-") << "nothing to show";
                       EXPECT_EQ(run.subDisplays.count(2), 1U);
                   }});
    all.push_back({"empty_ending_stays_on_the_story", [] { writeFile("data/text/ending", ""); }, startAt::ending,
                   clicks(10, 20, 20) + "600 close\n", 700, "",
                   [](const runOutcome& run) {
                       EXPECT_EQ(run.endingPhaseMax, 0);
                       EXPECT_EQ(run.lastFrame, 599);  // closed by the window, not by the limit
                   }});
    // A zero-byte PNG is reported just like a missing one.
    all.push_back({"empty_png", [] { writeFile("data/graph/gamaMain/object/rock.png", ""); }, startAt::stage0, "",
                   100, missingPicture("data/graph/gamaMain/object/rock.png")});
    all.push_back({"empty_mp3", [] { writeFile("data/se/v5.mp3", ""); }, startAt::stage0, "", 100,
                   "data/se/v5.mp3が読み込めませんでした"});
    // --- empty lines and line ends ---
    all.push_back({"empty_line_in_the_middle_of_the_map",
                   [] {
                       const std::string text = stageText(flatStage());
                       // A row of 20 single-digit cells is 39 bytes, or 41 with its CRLF, so 41 *
                       // 3 puts the empty line after the third row when those rows hold single
                       // digits.
                       writeFile(mapPath, text.substr(0, 41 * 3) + "\r\n" + text.substr(41 * 3));
                   },
                   startAt::stage0, "", 100, emptyLine(mapPath)});
    // A CRLF after the last row's own CRLF leaves an empty last line, and it is reported the same
    // way as one in the middle.
    all.push_back({"empty_line_at_the_end_of_the_map",
                   [] { writeFile(mapPath, stageText(flatStage()) + "\r\n"); }, startAt::stage0, "", 100,
                   emptyLine(mapPath)});
    // The empty line sits between two valid gimmick lines, so the first line is read before the
    // error is found.
    all.push_back({"empty_line_in_the_gimmicks", [] { writeGimmicks(0, "3,0,3,3\r\n\r\n3,0,4,4\r\n"); },
                   startAt::stage0, "", 100, emptyLine(gimmickPath)});
    // The opening reads a page only when it is asked for.
    all.push_back({"empty_line_in_the_opening_ends_at_that_page",
                   [] { writeFile("data/text/opening", "\x82\xa0\r\n\r\n\x82\xa2\r\n"); }, startAt::opening,
                   clicks(10, 20, 4), 300, emptyLine("data/text/opening")});
    // Here the empty line comes after the ending's only page, and it must still be reported.
    all.push_back({"empty_line_at_the_end_of_the_ending",
                   [] { writeFile("data/text/ending", "\x82\xa0\x30\r\n\r\n"); }, startAt::ending,
                   clicks(10, 20, 3), 300, emptyLine("data/text/ending")});
    // A lone LF ends nothing: the whole stage is one row of 305 cells. Without a start sign she
    // starts on row 0, and with no row below it there is no ground to test: she walks along the top.
    all.push_back({"lone_lf_map_is_one_row", [] { writeFile(mapPath, stageText(flatStage(), "\n")); },
                   startAt::stage0, "", 600, "", [](const runOutcome& run) {
                       EXPECT_EQ(run.failures, 0);
                       // The only pose recorded is walk, so she never falls, bumps or fails on the
                       // one-row stage.
                       EXPECT_EQ(run.heroineKeys, (std::set<std::string>{"walk"}));
                   }});
    return all;
}

}  // namespace komorebi::test::malformed
