// SPDX-License-Identifier: MIT
// The whole program, headless, over one broken data file at a time. Every
// case either ends as a fatal error (exit 1, the fixed box, the detail on
// stderr) or runs on as the game defines; none crashes, hangs or writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/frameLoop.h"
#include "app/sceneFlow.h"
#include "dataCheck.h"
#include "resource/stageCheck.h"
#include "game/player.h"
#include "game/stageInPlay.h"
#include "play/gameEvents.h"
#include "play/gameMainSequence.h"
#include "platform/headless/traceFormat.h"
#include "resource/stageList.h"
#include "scene/ending.h"
#include "scene/title.h"
#include "scene/tmLogo.h"
#include "testSupport.h"

namespace komorebi::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* fixedCaption = "終了";
constexpr const char* fixedText = "エラーが発生しました\n再インストールをしてください。";

enum class startAt { logo, opening, stage0, stage4, ending };

// What one run showed, gathered frame by frame.
struct runOutcome {
    int status = -1;
    std::string errorOutput;
    int lastFrame = 0;
    std::set<std::string> scenes;  // logo, title, play, ending
    std::set<int> subDisplays;     // codes seen while playing
    int failures = 0;
    int clears = 0;
    std::size_t mostGimmicks = 0;
    std::set<std::string> heroineKeys;
    int endingPhaseMax = -1;
    std::vector<std::string> trace;

    // The hex texts drawn, in order.
    std::vector<std::string> drawnTexts() const {
        std::vector<std::string> texts;
        for (const auto& line : trace) {
            std::istringstream words(line);
            std::string frame, op, x, y, colour, hex;
            if (words >> frame >> op >> x >> y >> colour >> hex && op == "drawText") texts.push_back(hex);
        }
        return texts;
    }
    std::string describe() const {
        std::string text = "status " + std::to_string(status) + ", last frame " + std::to_string(lastFrame) +
                           ", failures " + std::to_string(failures) + ", clears " + std::to_string(clears) + ", scenes";
        for (const auto& scene : scenes) text += ' ' + scene;
        text += ", sub-displays";
        for (const int code : subDisplays) text += ' ' + std::to_string(code);
        text += ", her poses";
        for (const auto& key : heroineKeys) text += ' ' + key;
        return text + ", ending phase " + std::to_string(endingPhaseMax) + ", stderr: " + errorOutput;
    }
    bool traced(const std::string& opAndArgs) const {
        for (const auto& line : trace) {
            if (line.find(' ' + opAndArgs) != std::string::npos) return true;
        }
        return false;
    }
};

struct malformedCase {
    std::string name;
    std::function<void()> spoil;  // breaks the fixture data
    startAt from;
    std::string script;           // input script
    int frames;                   // frame limit: nothing may run longer
    std::string fatal;            // the expected detail; empty: the game runs on
    std::function<void(const runOutcome&)> check = {};  // the defined behaviour when it runs on
};

void PrintTo(const malformedCase& which, std::ostream* out) { *out << which.name; }

// Path and size and modification time of everything under the working directory.
std::map<std::string, std::pair<std::uintmax_t, long long>> listing() {
    std::map<std::string, std::pair<std::uintmax_t, long long>> entries;
    for (const auto& item : fs::recursive_directory_iterator(".")) {
        if (item.is_symlink()) {  // a link is listed, not followed: it may lead nowhere or round in a loop
            entries[item.path().string()] = {0, 0};
            continue;
        }
        const auto stamp = item.last_write_time().time_since_epoch();
        const auto size = item.is_regular_file() ? item.file_size() : 0;
        entries[item.path().string()] = {size, std::chrono::duration_cast<std::chrono::nanoseconds>(stamp).count()};
    }
    return entries;
}

// Redirects file descriptor 2 into a file outside the working directory.
class stderrCapture {
public:
    stderrCapture() : path_(fs::temp_directory_path() / ("komorebi-stderr-" + std::to_string(::getpid()))) {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int file = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, 2);
        ::close(file);
    }
    ~stderrCapture() { restore(); }
    std::string finish() {
        restore();
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        fs::remove(path_);
        return text.str();
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    fs::path path_;
    int saved_ = -1;
};

// Left clicks (press, release a frame later) every `every` frames.
std::string clicks(int first, int every, int count, int x = 320, int y = 240) {
    std::string script = std::to_string(first) + " mouse " + std::to_string(x) + ' ' + std::to_string(y) + '\n';
    for (int i = 0; i < count; ++i) {
        const int at = first + i * every;
        script += std::to_string(at) + " press left\n" + std::to_string(at + 1) + " release left\n";
    }
    return script;
}

std::string stageText(const std::vector<std::vector<int>>& rows, const char* lineEnd = "\r\n") {
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) text += (i == 0 ? "" : ",") + std::to_string(row[i]);
        text += lineEnd;
    }
    return text;
}

// The game's own lines of an error output; libraries (libpng) may add theirs.
std::string gameLines(const std::string& errorOutput) {
    std::istringstream lines(errorOutput);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("komorebi")) kept += line + '\n';
    }
    return kept;
}

void removeFile(const std::string& path) { ASSERT_TRUE(fs::remove(path)) << path; }
void truncateFile(const std::string& path, std::uintmax_t keep) { fs::resize_file(path, keep); }

std::string missingPicture(const std::string& path) { return "画像読み込みエラー:" + path + "を読み込めませんでした"; }
std::string cannotOpen(const std::string& path) { return path + "をrでオープンできませんでした。"; }
std::string emptyLine(const std::string& path) { return path + "ファイルのレコードの読み込みに失敗しました。"; }

// Not a file at all, or a huge one: each must fail as a missing file does, at once.
void fifoInPlaceOf(const std::string& path) {
    removeFile(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}
void linkInPlaceOf(const std::string& path, const std::string& target) {
    removeFile(path);
    fs::create_symlink(target, path);
}
void sparse8Gb(const std::string& path) { fs::resize_file(path, 8ULL << 30); }

std::uint32_t pngCrc(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

// A real small picture whose header then claims width x height (colour type kept, CRC made right):
// only a check before decoding keeps the decoder from allocating for the claimed size.
void claimSize(const std::string& path, std::uint32_t width, std::uint32_t height) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    ASSERT_GE(bytes.size(), 33U);
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(16 + i)] = static_cast<char>(width >> (24 - 8 * i));
        bytes[static_cast<std::size_t>(20 + i)] = static_cast<char>(height >> (24 - 8 * i));
    }
    const std::uint32_t crc = pngCrc(bytes.substr(12, 17));
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(29 + i)] = static_cast<char>(crc >> (24 - 8 * i));
    writeFile(path, bytes);
}

const std::string mapPath = "data/text/map_0";
const std::string gimmickPath = "data/text/gimmick_0";

// A switch in column 5 whose action puts ground in column 8 of her row.
void switchStage(const std::string& actionName) {
    auto rows = flatStage();
    rows[13][5] = 12;
    writeStage(0, rows);
    writeGimmicks(0, actionName + ",1,8,13\r\n");
}

const std::vector<malformedCase>& cases() {
    static const std::vector<malformedCase> table = [] {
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
        for (const auto& [path, from] : pictures) {
            const std::string file = path;
            std::string name = "missing_" + fs::path(file).parent_path().filename().string() + "_" +
                               fs::path(file).stem().string();
            // The title's pictures are loaded after the 515 logo frames.
            all.push_back({name, [file] { removeFile(file); }, from, "", 600, missingPicture(file)});
        }
        // Loaded straight through the platform: a missing one only draws nothing.
        all.push_back({"missing_select_frame_draws_nothing", [] { removeFile("data/graph/title/select_frame.png"); },
                       startAt::logo, "520 mouse 325 315\n560 press left\n", 700, "", [](const runOutcome& run) {
                           EXPECT_TRUE(run.traced("drawStretched - 250 290 400 340 1"));
                           EXPECT_EQ(run.subDisplays.count(1), 1U);  // the start item still works
                       }});
        all.push_back({"missing_message_box_in_opening_draws_nothing",
                       [] { removeFile("data/graph/etc/message_box.png"); }, startAt::opening, clicks(10, 20, 6), 300,
                       "", [](const runOutcome& run) {
                           EXPECT_TRUE(run.traced("drawImage - 0 435 0"));
                           EXPECT_EQ(run.subDisplays.count(2), 1U);
                       }});
        // --- missing sounds and texts ---
        all.push_back({"missing_logo_sound", [] { removeFile("data/se/team_logo.mp3"); }, startAt::logo, "", 100,
                       "サウンド読み込みエラー：data/se/team_logo.mp3が存在するかを確認してください"});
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
        all.push_back({"empty_gimmicks_is_a_stage_without_switches", [] { writeGimmicks(0, ""); }, startAt::stage0,
                       "", 300, "", [](const runOutcome& run) { EXPECT_EQ(run.failures, 0); }});
        all.push_back({"empty_opening_shows_nothing_then_plays", [] { writeFile("data/text/opening", ""); },
                       startAt::opening, clicks(10, 20, 3), 200, "", [](const runOutcome& run) {
                           for (const auto& text : run.drawnTexts()) EXPECT_EQ(text, "-") << "nothing to show";
                           EXPECT_EQ(run.subDisplays.count(2), 1U);
                       }});
        all.push_back({"empty_ending_stays_on_the_story", [] { writeFile("data/text/ending", ""); }, startAt::ending,
                       clicks(10, 20, 20) + "600 close\n", 700, "",
                       [](const runOutcome& run) {
                           EXPECT_EQ(run.endingPhaseMax, 0);
                           EXPECT_EQ(run.lastFrame, 599);  // closed by the window, not by the limit
                       }});
        all.push_back({"empty_png", [] { writeFile("data/graph/gamaMain/object/rock.png", ""); }, startAt::stage0, "",
                       100, missingPicture("data/graph/gamaMain/object/rock.png")});
        all.push_back({"empty_mp3", [] { writeFile("data/se/v5.mp3", ""); }, startAt::stage0, "", 100,
                       "data/se/v5.mp3が読み込めませんでした"});
        // --- empty lines and line ends ---
        all.push_back({"empty_line_in_the_middle_of_the_map",
                       [] {
                           const std::string text = stageText(flatStage());
                           writeFile(mapPath, text.substr(0, 41 * 3) + "\r\n" + text.substr(41 * 3));
                       },
                       startAt::stage0, "", 100, emptyLine(mapPath)});
        all.push_back({"empty_line_at_the_end_of_the_map",
                       [] { writeFile(mapPath, stageText(flatStage()) + "\r\n"); }, startAt::stage0, "", 100,
                       emptyLine(mapPath)});
        all.push_back({"empty_line_in_the_gimmicks", [] { writeGimmicks(0, "3,0,3,3\r\n\r\n3,0,4,4\r\n"); },
                       startAt::stage0, "", 100, emptyLine(gimmickPath)});
        // The opening reads a page only when it is asked for.
        all.push_back({"empty_line_in_the_opening_ends_at_that_page",
                       [] { writeFile("data/text/opening", "\x82\xa0\r\n\r\n\x82\xa2\r\n"); }, startAt::opening,
                       clicks(10, 20, 4), 300, emptyLine("data/text/opening")});
        all.push_back({"empty_line_at_the_end_of_the_ending",
                       [] { writeFile("data/text/ending", "\x82\xa0\x30\r\n\r\n"); }, startAt::ending,
                       clicks(10, 20, 3), 300, emptyLine("data/text/ending")});
        // A lone LF ends nothing: the whole stage is one row of 305 cells. Without a start sign she
        // starts on row 0, and with no row below it there is no ground to test: she walks along the top.
        all.push_back({"lone_lf_map_is_one_row", [] { writeFile(mapPath, stageText(flatStage(), "\n")); },
                       startAt::stage0, "", 600, "", [](const runOutcome& run) {
                           EXPECT_EQ(run.failures, 0);
                           EXPECT_EQ(run.heroineKeys, (std::set<std::string>{"walk"}));
                       }});
        // --- long lines ---
        // Row 0 comes back as 2047 bytes (1024 cells) and the rest (477 cells) as row 2.
        all.push_back({"line_of_3000_bytes_as_row_0",
                       [] {
                           std::string row;
                           for (int i = 0; i < 1500; ++i) row += i == 0 ? "0" : ",0";
                           writeFile(mapPath, row + "\r\n" + stageText(flatStage(1500)).substr(row.size() + 2));
                       },
                       startAt::stage0, "", 100, mapPath + ": 2行目のセル数が1行目より少なくなっています"});
        all.push_back({"line_of_3000_bytes_below_the_screen",
                       [] {
                           std::string row;
                           for (int i = 0; i < 1500; ++i) row += i == 0 ? "1" : ",1";
                           writeFile(mapPath, stageText(flatStage()) + row + "\r\n");
                       },
                       startAt::stage0, "", 300, "", [](const runOutcome& run) { EXPECT_EQ(run.failures, 0); }});
        all.push_back({"opening_page_of_3000_bytes_is_two_pages",
                       [] {
                           std::string page;
                           for (int i = 0; i < 1500; ++i) page += "\x82\xa0";
                           writeFile("data/text/opening", page + "\r\n");
                       },
                       startAt::opening, clicks(10, 20, 5), 200, "", [](const runOutcome& run) {
                           std::set<std::size_t> lengths;
                           for (const auto& text : run.drawnTexts()) lengths.insert(text.size() / 2);
                           // A double-byte character is never cut: 2046 bytes, then the other 954.
                           EXPECT_EQ(lengths.count(2046), 1U);
                           EXPECT_EQ(lengths.count(954), 1U);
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
                           rows[14].resize(30, 1);
                           rows[3].resize(25, 7);
                           writeStage(0, rows);
                       },
                       startAt::stage0, "", 600, "", [](const runOutcome& run) {
                           EXPECT_EQ(run.failures, 0);
                           // The stage is as wide as row 0: the view never scrolls onto the extra cells.
                           for (const auto& line : run.trace) {
                               std::istringstream words(line);
                               std::string frame, op, path;
                               float left = 0.0F;
                               if (words >> frame >> op >> path >> left && path.ends_with("/goal.png")) {
                                   EXPECT_GE(left, 640.0F) << line;
                               }
                           }
                       }});
        all.push_back({"stage_narrower_than_20_cells", [] { writeStage(0, flatStage(19)); }, startAt::stage0, "", 100,
                       mapPath + ": ステージの幅が20マス未満です"});
        // Without a start sign she starts at the top of the last column, falls onto the ground and walks out.
        all.push_back({"stage_without_start_sign",
                       [] {
                           auto rows = flatStage();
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
                           rows[2][10] = -2147483647 - 1;
                           writeStage(0, rows);
                       },
                       startAt::stage0, "", 700, "", [](const runOutcome& run) {
                           EXPECT_EQ(run.mostGimmicks, 0U);
                           EXPECT_EQ(run.failures, 0);
                       }});
        all.push_back({"fields_out_of_range_saturate",
                       [] {
                           std::string text = stageText(flatStage());
                           writeFile(mapPath, "99999999999999999999,-99999999999999999999," + text.substr(4));
                       },
                       startAt::stage0, "", 300, "", [](const runOutcome& run) { EXPECT_EQ(run.failures, 0); }});
        // --- gimmick files ---
        for (int fields = 1; fields <= 3; ++fields) {
            static const char* lines[] = {"7", "7,1", "7,1,3"};
            const std::string bad = lines[fields - 1];
            all.push_back({"gimmick_line_with_" + std::to_string(fields) + "_fields",
                           [bad] { writeGimmicks(0, "5,1,3,3\r\n" + bad + "\r\n"); }, startAt::stage0, "", 100,
                           gimmickPath + ": 2行目の項目が4つありません"});
        }
        all.push_back({"gimmick_fields_not_numbers", [] { writeGimmicks(0, "x,y,z,w\r\n5,a,b,c,d,e\r\n"); },
                       startAt::stage0, "", 300, "", [](const runOutcome& run) { EXPECT_EQ(run.failures, 0); }});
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
        all.push_back({"switch_name_with_leading_zero_never_matches", [] { switchStage("05"); }, startAt::stage0, "",
                       700, "", [](const runOutcome& run) {
                           EXPECT_EQ(run.failures, 0);
                           EXPECT_EQ(run.heroineKeys.count("bump"), 0U);
                       }});
        // --- pictures and sounds ---
        all.push_back({"png_truncated",
                       [] { truncateFile("data/graph/gamaMain/player/walk.png", fs::file_size("data/graph/gamaMain/player/walk.png") / 2); },
                       startAt::stage0, "", 100, missingPicture("data/graph/gamaMain/player/walk.png")});
        all.push_back({"not_a_png", [] { writeFile("data/graph/gamaMain/object/ground1.png", "GIF89a not a picture"); },
                       startAt::stage0, "", 100, missingPicture("data/graph/gamaMain/object/ground1.png")});
        // The registered size decides what is drawn, whatever the file holds.
        all.push_back({"png_of_the_wrong_size",
                       [] {
                           writePng("data/graph/gamaMain/object/ground1.png", 7, 5);
                           writePng("data/graph/gamaMain/player/walk.png", 400, 90);
                       },
                       startAt::stage0, "", 100, "", [](const runOutcome& run) {
                           EXPECT_TRUE(run.traced("drawRegion data/graph/gamaMain/object/ground1.png 0 448 0 0 32 32 1 0"));
                           EXPECT_TRUE(run.traced("drawRegion data/graph/gamaMain/player/walk.png"));
                       }});
        all.push_back({"mp3_truncated_to_its_header", [] { truncateFile("data/se/v5.mp3", 4); }, startAt::stage0, "",
                       100, "data/se/v5.mp3が読み込めませんでした"});
        // What is left of a cut MP3 still decodes: the music is only shorter.
        all.push_back({"mp3_truncated_to_half_plays_what_is_left",
                       [] { truncateFile("data/se/v5.mp3", fs::file_size("data/se/v5.mp3") / 2); }, startAt::stage0,
                       "", 100, "", [](const runOutcome& run) { EXPECT_TRUE(run.traced("playSound data/se/v5.mp3 3")); }});
        all.push_back({"logo_mp3_not_a_sound", [] { writeFile("data/se/team_logo.mp3", "ID3 and then nothing"); },
                       startAt::logo, "", 100,
                       "サウンド読み込みエラー：data/se/team_logo.mp3が存在するかを確認してください"});
        // --- not a file, or far too large: refused before anything is read ---
        const std::string logoWord = "data/graph/tmLogo/team_logo_word3.png";
        all.push_back({"fifo_in_place_of_a_logo_picture", [logoWord] { fifoInPlaceOf(logoWord); }, startAt::logo, "",
                       100, missingPicture(logoWord)});
        all.push_back({"fifo_in_place_of_the_map", [] { fifoInPlaceOf(mapPath); }, startAt::stage0, "", 100,
                       cannotOpen(mapPath)});
        all.push_back({"fifo_in_place_of_a_sound", [] { fifoInPlaceOf("data/se/v5.mp3"); }, startAt::stage0, "", 100,
                       "data/se/v5.mp3が読み込めませんでした"});
        all.push_back({"dev_zero_in_place_of_the_map", [] { linkInPlaceOf(mapPath, "/dev/zero"); }, startAt::stage0,
                       "", 100, cannotOpen(mapPath)});
        all.push_back({"dev_zero_in_place_of_a_picture",
                       [] { linkInPlaceOf("data/graph/gamaMain/object/rock.png", "/dev/zero"); }, startAt::stage0, "",
                       100, missingPicture("data/graph/gamaMain/object/rock.png")});
        all.push_back({"symlink_loop_in_place_of_the_gimmicks", [] { linkInPlaceOf(gimmickPath, "gimmick_0"); },
                       startAt::stage0, "", 100, cannotOpen(gimmickPath)});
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
        all.push_back({"map_of_2_mb", [] { writeFile(mapPath, stageText(flatStage()) + std::string(2U << 20, '0')); },
                       startAt::stage0, "", 100, cannotOpen(mapPath)});
        // Declared sizes far beyond any picture of the game: refused before decoding.
        all.push_back({"png_declaring_16384_x_16384",
                       [] { claimSize("data/graph/gamaMain/player/stand.png", 16384, 16384); }, startAt::stage0, "", 100,
                       missingPicture("data/graph/gamaMain/player/stand.png")});
        all.push_back({"png_declaring_30000_x_30000", [] { claimSize("data/graph/title/title.png", 30000, 30000); },
                       startAt::logo, "", 600, missingPicture("data/graph/title/title.png")});
        all.push_back({"png_corrupt_image_data",
                       [] {
                           const std::string path = "data/graph/gamaMain/object/goal.png";
                           std::ifstream in(path, std::ios::binary);
                           std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                           in.close();
                           const auto data = bytes.find("IDAT");
                           ASSERT_NE(data, std::string::npos);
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
                           EXPECT_EQ(run.lastFrame, 699);
                           EXPECT_EQ(run.scenes, (std::set<std::string>{"ending"}));
                       }});
        // Characters are two bytes: a page's odd last byte is never shown.
        all.push_back({"opening_page_of_odd_length", [] { writeFile("data/text/opening", "\x82\xa0\x82\xa2x\r\n"); },
                       startAt::opening, clicks(100, 40, 3), 300, "", [](const runOutcome& run) {
                           std::set<std::string> shown;
                           for (const auto& text : run.drawnTexts()) shown.insert(text);
                           EXPECT_EQ(shown, (std::set<std::string>{"-", "82a0", "82a082a2"}));
                           EXPECT_EQ(run.subDisplays.count(2), 1U);
                       }});
        // Texts are bytes: invalid CP932 is read, drawn and compared as it is.
        all.push_back({"invalid_cp932_in_the_map_and_gimmicks",
                       [] {
                           writeFile(mapPath, "\xff\xfe," + stageText(flatStage()).substr(2));
                           writeGimmicks(0, "\x81\xff,1,8,13\r\n\xfd,\x80,\xa0,\xfe\r\n");
                       },
                       startAt::stage0, "", 300, "", [](const runOutcome& run) { EXPECT_EQ(run.failures, 0); }});
        all.push_back({"invalid_cp932_in_the_opening",
                       [] { writeFile("data/text/opening", "\xff\xfe\x81\x7f\x80\r\n\x81\r\n"); }, startAt::opening,
                       clicks(10, 20, 6), 300, "", [](const runOutcome& run) {
                           std::set<std::string> shown;
                           for (const auto& text : run.drawnTexts()) shown.insert(text);
                           EXPECT_EQ(shown.count("fffe817f"), 1U);
                           EXPECT_EQ(run.subDisplays.count(2), 1U);
                       }});
        all.push_back({"invalid_cp932_in_the_ending",
                       [] { writeFile("data/text/ending", "\xff\xfe\x30\r\n\x81\x31\r\n\xfd\x32\r\n"); },
                       startAt::ending, clicks(10, 20, 60) + "1300 close\n", 1400, "",
                       [](const runOutcome& run) {
                           std::set<std::string> shown;
                           for (const auto& text : run.drawnTexts()) shown.insert(text);
                           EXPECT_EQ(shown.count(hexBytes("\xff\xfe")), 1U);
                           EXPECT_EQ(run.endingPhaseMax, 2);  // its markers still count
                       }});
        return all;
    }();
    return table;
}

class malformedDataTest : public worldTest, public ::testing::WithParamInterface<malformedCase> {
protected:
    void SetUp() override {
        worldTest::SetUp();
        writeGameData();
        // Every stage is playable, so that clearing one never stops at a missing file.
        for (int n = 1; n < stages::count(); ++n) {
            fs::copy_file(stages::mapPath(0), stages::mapPath(n));
            fs::copy_file(stages::gimmickPath(0), stages::gimmickPath(n));
        }
    }

    runOutcome run(const malformedCase& which) {
        runOutcome outcome;
        platform_->setScript(parseInputScript(which.script));
        platform_->setFrameLimit(which.frames);
        platform_->clearTrace();
        takeGameEvent();
        firstScene first;
        switch (which.from) {
            case startAt::logo: break;
            case startAt::opening: first = [] { return makeScene(sceneCode::playThrough); }; break;
            case startAt::stage0: first = [] { return makePlayThroughAt(0); }; break;
            case startAt::stage4: first = [] { return makePlayThroughAt(4); }; break;
            case startAt::ending: first = [] { return makeScene(sceneCode::ending); }; break;
        }
        const auto observe = [&](const fwSequence* scene) {
            outcome.lastFrame = platform_->frame();
            const gameEvent event = takeGameEvent();
            if (event == gameEvent::failed || event == gameEvent::gameOver) ++outcome.failures;
            if (event == gameEvent::cleared) ++outcome.clears;
            if (const auto* play = dynamic_cast<const gameMainSequence*>(scene)) {
                outcome.scenes.insert("play");
                outcome.subDisplays.insert(play->currentCode);
                outcome.mostGimmicks = std::max(outcome.mostGimmicks, play->context().play->objects.gimmicks.size());
                outcome.heroineKeys.insert(heroAnimKey(play->context().heroine->anim));
            } else if (const auto* end = dynamic_cast<const ending*>(scene)) {
                outcome.scenes.insert("ending");
                outcome.endingPhaseMax = std::max(outcome.endingPhaseMax, end->phase);
            } else if (dynamic_cast<const title*>(scene) != nullptr) {
                outcome.scenes.insert("title");
            } else if (dynamic_cast<const tmLogo*>(scene) != nullptr) {
                outcome.scenes.insert("logo");
            }
        };
        stderrCapture capture;
        outcome.status = runGame(*platform_, first, observe);
        outcome.errorOutput = capture.finish();
        outcome.trace = platform_->trace();
        return outcome;
    }
};

TEST_P(malformedDataTest, endsWithAClearErrorOrRunsOnAndWritesNothing) {
    const malformedCase& which = GetParam();
    which.spoil();
    const auto before = listing();
    const runOutcome outcome = run(which);
    SCOPED_TRACE(outcome.describe());
    EXPECT_EQ(listing(), before) << "the game must not write anything";
    EXPECT_LE(platform_->frame(), which.frames + 1) << "never past the frame limit";
    EXPECT_EQ(platform_->openFileCount(), 0) << "every file closed";

    const auto boxes = traceOps("messageBox");
    if (!which.fatal.empty()) {
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(gameLines(outcome.errorOutput), "komorebi: " + which.fatal + "\n");
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_EQ(platform_->lastMessageCaption(), fixedCaption);
        EXPECT_EQ(platform_->lastMessageText(), fixedText);
    } else {
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(gameLines(outcome.errorOutput), "");
        EXPECT_TRUE(boxes.empty());
        ASSERT_TRUE(which.check);
        which.check(outcome);
    }
    // Shut down in both ways: the scene went away, then the platform.
    ASSERT_FALSE(outcome.trace.empty());
    EXPECT_NE(outcome.trace.back().find("shutDown"), std::string::npos);
}

// The file a fatal message names ("...data/text/map_0を...").
std::string namedFile(const std::string& message) {
    const auto start = message.find("data/");
    if (start == std::string::npos) return "";
    auto end = start;
    while (end < message.size() && (std::isalnum(static_cast<unsigned char>(message[end])) != 0 ||
                                    message[end] == '/' || message[end] == '_' || message[end] == '.'))
        ++end;
    return message.substr(start, end - start);
}

// A problem that means "the game cannot use this file" rather than a remark on its content.
bool isRefusal(const std::string& problem) {
    for (const char* word : {": missing", ": cannot be read", ": cannot be decoded", ": declares", ": not a PNG",
                             ": empty file", ": does not look like MP3", ": PNG"}) {
        if (problem.find(word) != std::string::npos) return true;
    }
    return false;
}

// The data check and the game agree on every case: what the game refuses, the check reports,
// naming the same file; a picture or sound the game uses, the check does not call unusable.
TEST_P(malformedDataTest, dataCheckAgreesWithTheGame) {
    const malformedCase& which = GetParam();
    which.spoil();
    std::vector<std::string> problems;
    {
        stderrCapture quiet;  // libpng's own complaints
        problems = checkDataDirectory(".");
        for (const stageFinding& finding : checkStageFiles(".")) {
            if (!finding.warning()) problems.push_back(finding.text());
        }
        quiet.finish();
    }
    std::string all;
    for (const auto& problem : problems) all += problem + '\n';
    const runOutcome outcome = run(which);
    SCOPED_TRACE(outcome.describe() + "\ncheck:\n" + all);
    if (outcome.status != 0) {
        const std::string file = namedFile(gameLines(outcome.errorOutput));
        ASSERT_FALSE(file.empty()) << "the game's message names no file";
        bool named = false;
        for (const auto& problem : problems) named = named || problem.rfind(file + ":", 0) == 0;
        EXPECT_TRUE(named) << "the game refuses " << file << " but the data check does not";
    } else {
        for (const auto& problem : problems) {
            const bool media = problem.rfind("data/graph/", 0) == 0 || problem.rfind("data/se/", 0) == 0;
            EXPECT_FALSE(media && isRefusal(problem) &&
                         problem.find(": missing") == std::string::npos)
                << "the game used the file, the check calls it unusable: " << problem;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(oneBrokenFile, malformedDataTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<malformedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace komorebi::test
