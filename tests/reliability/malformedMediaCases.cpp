// SPDX-License-Identifier: MIT
// Pictures and sounds, what is no file or far too large, and the story texts.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "malformedData.h"
#include "platform/headless/traceFormat.h"

namespace komorebi::test::malformed {

namespace fs = std::filesystem;

// Builds the malformed-data cases for pictures, sounds, files that are not regular or are far too
// large, and the story texts, and returns them in one vector. Each entry gives a name, a lambda
// that damages the data files, the scene the run starts from, an input script, a frame budget, and
// either the error text the run must report or a check run on the runOutcome. The lambdas run
// after this function has returned. That is why anything they use from here is captured by value.
// Pictures, maps and texts are reached by their data paths, and each expected message is built by
// helpers such as missingPicture and cannotOpen.
std::vector<malformedCase> mediaAndStoryCases() {
    std::vector<malformedCase> all;
    // --- pictures and sounds ---
    all.push_back({"png_truncated",
                   [] { truncateFile("data/graph/gamaMain/player/walk.png", fs::file_size("data/graph/gamaMain/player/walk.png") / 2); },
                   startAt::stage0, "", 100, missingPicture("data/graph/gamaMain/player/walk.png")});
    // Only a GIF-style header sits under the .png name, so the file must fail the way a missing
    // picture does.
    all.push_back({"not_a_png", [] { writeFile("data/graph/gamaMain/object/ground1.png", "GIF89a not a picture"); },
                   startAt::stage0, "", 100, missingPicture("data/graph/gamaMain/object/ground1.png")});
    // The registered size decides what is drawn, whatever the file holds.
    all.push_back({"png_of_the_wrong_size",
                   [] {
                       // The ground tile becomes 7 by 5 pixels and walk.png becomes 400 by 90, and
                       // neither size matches what the game registered.
                       writePng("data/graph/gamaMain/object/ground1.png", 7, 5);
                       writePng("data/graph/gamaMain/player/walk.png", 400, 90);
                   },
                   startAt::stage0, "", 100, "", [](const runOutcome& run) {
                       // The full trace line for ground1.png must appear even though the file is 7
                       // by 5, so every drawn position and size comes from the registration;
                       // walk.png is matched by its prefix only.
                       EXPECT_TRUE(run.traced("drawRegion data/graph/gamaMain/object/ground1.png 0 448 0 0 32 32 1 0"));
                       EXPECT_TRUE(run.traced("drawRegion data/graph/gamaMain/player/walk.png"));
                   }});
    // Four bytes leave only a fragment of the header, which must fail with the stage's sound
    // message.
    all.push_back({"mp3_truncated_to_its_header", [] { truncateFile("data/se/v5.mp3", 4); }, startAt::stage0, "",
                   100, "data/se/v5.mp3が読み込めませんでした"});
    // What is left of a cut MP3 still decodes: the music is only shorter.
    all.push_back({"mp3_truncated_to_half_plays_what_is_left",
                   [] { truncateFile("data/se/v5.mp3", fs::file_size("data/se/v5.mp3") / 2); }, startAt::stage0,
                   "", 100, "", [](const runOutcome& run) { EXPECT_TRUE(run.traced("playSound data/se/v5.mp3 3")); }});
    // The logo scene reports a sound failure with its own, longer message, so this case starts at
    // startAt::logo.
    all.push_back({"logo_mp3_not_a_sound", [] { writeFile("data/se/team_logo.mp3", "ID3 and then nothing"); },
                   startAt::logo, "", 100,
                   "サウンド読み込みエラー：data/se/team_logo.mp3が存在するかを確認してください"});
    // --- not a file, or far too large: refused before anything is read ---
    const std::string logoWord = "data/graph/tmLogo/team_logo_word3.png";
    // logoWord is captured by copy because the lambda runs after this local has gone out of scope.
    all.push_back({"fifo_in_place_of_a_logo_picture", [logoWord] { fifoInPlaceOf(logoWord); }, startAt::logo, "",
                   100, missingPicture(logoWord)});
    // A read from a FIFO with no writer would wait forever, so the expected message within 100
    // frames means the map is rejected without being read.
    all.push_back({"fifo_in_place_of_the_map", [] { fifoInPlaceOf(mapPath); }, startAt::stage0, "", 100,
                   cannotOpen(mapPath)});
    all.push_back({"fifo_in_place_of_a_sound", [] { fifoInPlaceOf("data/se/v5.mp3"); }, startAt::stage0, "", 100,
                   "data/se/v5.mp3が読み込めませんでした"});
    // /dev/zero never ends, so a reader that trusted it would grow without bound.
    all.push_back({"dev_zero_in_place_of_the_map", [] { linkInPlaceOf(mapPath, "/dev/zero"); }, startAt::stage0,
                   "", 100, cannotOpen(mapPath)});
    all.push_back({"dev_zero_in_place_of_a_picture",
                   [] { linkInPlaceOf("data/graph/gamaMain/object/rock.png", "/dev/zero"); }, startAt::stage0, "",
                   100, missingPicture("data/graph/gamaMain/object/rock.png")});
    all.push_back({"symlink_loop_in_place_of_the_gimmicks", [] { linkInPlaceOf(gimmickPath, "gimmick_0"); },
                   startAt::stage0, "", 100, cannotOpen(gimmickPath)});
    // The link named walk.png points at the relative target walk.png in its own directory, which
    // is itself, so opening it runs into a symlink loop.
    all.push_back({"symlink_loop_in_place_of_a_picture",
                   [] { linkInPlaceOf("data/graph/gamaMain/player/walk.png", "walk.png"); }, startAt::stage0, "",
                   100, missingPicture("data/graph/gamaMain/player/walk.png")});
    all.push_back({"sparse_8gb_map", [] { sparse8Gb(mapPath); }, startAt::stage0, "", 100, cannotOpen(mapPath)});
    all.push_back({"sparse_8gb_opening", [] { sparse8Gb("data/text/opening"); }, startAt::opening, "", 100,
                   cannotOpen("data/text/opening")});
    all.push_back({"sparse_8gb_png", [] { sparse8Gb("data/graph/gamaMain/object/rock.png"); }, startAt::stage0, "",
                   100, missingPicture("data/graph/gamaMain/object/rock.png")});
    all.push_back({"sparse_8gb_mp3", [] { sparse8Gb("data/se/v5.mp3"); }, startAt::stage0, "", 100,
                   "data/se/v5.mp3が読み込めませんでした"});
    // 2U << 20 appends 2,097,152 '0' bytes after the flat stage, which pushes the map past 2 MB.
    all.push_back({"map_of_2_mb", [] { writeFile(mapPath, stageText(flatStage()) + std::string(2U << 20, '0')); },
                   startAt::stage0, "", 100, cannotOpen(mapPath)});
    // Declared sizes far beyond any picture of the game: refused before decoding.
    all.push_back({"png_declaring_16384_x_16384",
                   [] { claimSize("data/graph/gamaMain/player/stand.png", 16384, 16384); }, startAt::stage0, "", 100,
                   missingPicture("data/graph/gamaMain/player/stand.png")});
    // title.png is loaded only after the logo frames, which is why this case gets 600 frames
    // instead of 100.
    all.push_back({"png_declaring_30000_x_30000", [] { claimSize("data/graph/title/title.png", 30000, 30000); },
                   startAt::logo, "", 600, missingPicture("data/graph/title/title.png")});
    all.push_back({"png_corrupt_image_data",
                   [] {
                       // goal.png is damaged in place, so it keeps its signature and chunk layout
                       // and only its compressed image data is wrong.
                       const std::string path = "data/graph/gamaMain/object/goal.png";
                       std::ifstream in(path, std::ios::binary);
                       std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                       in.close();
                       const auto data = bytes.find("IDAT");
                       // If goal.png has no IDAT tag, ASSERT_NE returns from the lambda before
                       // anything is written.
                       ASSERT_NE(data, std::string::npos);
                       // Starting 8 bytes past the tag skips its four letters and the first four
                       // data bytes. Up to 12 bytes are inverted, or fewer if the file ends first.
                       for (std::size_t i = data + 8; i < data + 20 && i < bytes.size(); ++i)
                           bytes[i] = static_cast<char>(~bytes[i]);
                       writeFile(path, bytes);
                   },
                   startAt::stage0, "", 100, missingPicture("data/graph/gamaMain/object/goal.png")});
    // --- story texts ---
    // Without its marked lines the ending keeps her on the story; the window still closes.
    all.push_back({"ending_without_markers",
                   [] { writeFile("data/text/ending", "\x82\xa0\r\n\x82\xa2\r\n\x82\xa4\r\n"); }, startAt::ending,
                   clicks(10, 20, 25) + "700 close\n", 900, "", [](const runOutcome& run) {
                       EXPECT_EQ(run.endingPhaseMax, 0);
                       // Close comes at frame 700 against a 900-frame budget, so a last frame of
                       // 699 shows that the window ended the run.
                       EXPECT_EQ(run.lastFrame, 699);
                       EXPECT_EQ(run.scenes, (std::set<std::string>{"ending"}));
                   }});
    // Characters are two bytes: a page's odd last byte is never shown.
    all.push_back({"opening_page_of_odd_length", [] { writeFile("data/text/opening", "\x82\xa0\x82\xa2x\r\n"); },
                   startAt::opening, clicks(100, 40, 3), 300, "", [](const runOutcome& run) {
                       std::set<std::string> shown;
                       for (const auto& text : run.openingTexts()) shown.insert(text);
                       // The five-byte page grows by whole pairs: "-" before anything is shown,
                       // then one pair, then two. Its lone fifth byte never appears.
                       EXPECT_EQ(shown, (std::set<std::string>{"-", "82a0", "82a082a2"}));
                       EXPECT_EQ(run.subDisplays.count(2), 1U);
                   }});
    // Texts are bytes: invalid CP932 is read, drawn and compared as it is.
    all.push_back({"invalid_cp932_in_the_map_and_gimmicks",
                   [] {
                       // The map's first cell and its comma are replaced by two invalid bytes and
                       // a comma, and the rest of the flat stage is kept.
                       writeFile(mapPath, "\xff\xfe," + stageText(flatStage()).substr(2));
                       // The first gimmick line has an invalid pair in its name field. The second
                       // line is made only of single invalid bytes.
                       writeGimmicks(0, "\x81\xff,1,8,13\r\n\xfd,\x80,\xa0,\xfe\r\n");
                   },
                   startAt::stage0, "", 300, "", [](const runOutcome& run) { EXPECT_EQ(run.failures, 0); }});
    all.push_back({"invalid_cp932_in_the_opening",
                   [] { writeFile("data/text/opening", "\xff\xfe\x81\x7f\x80\r\n\x81\r\n"); }, startAt::opening,
                   clicks(10, 20, 6), 300, "", [](const runOutcome& run) {
                       std::set<std::string> shown;
                       for (const auto& text : run.drawnTexts()) shown.insert(text);
                       // The five bytes of the first line show as fffe817f, which is two pairs,
                       // with the odd fifth byte dropped.
                       EXPECT_EQ(shown.count("fffe817f"), 1U);
                       EXPECT_EQ(run.subDisplays.count(2), 1U);
                   }});
    all.push_back({"invalid_cp932_in_the_ending",
                   [] { writeFile("data/text/ending", "\xff\xfe\x30\r\n\x81\x31\r\n\xfd\x32\r\n"); },
                   startAt::ending, clicks(10, 20, 60) + "1300 close\n", 1400, "",
                   [](const runOutcome& run) {
                       std::set<std::string> shown;
                       for (const auto& text : run.drawnTexts()) shown.insert(text);
                       // hexBytes puts the expected text in the same hex form as the traced texts.
                       EXPECT_EQ(shown.count(hexBytes("\xff\xfe")), 1U);
                       EXPECT_EQ(run.endingPhaseMax, 2);  // its markers still count
                   }});
    return all;
}

}  // namespace komorebi::test::malformed
