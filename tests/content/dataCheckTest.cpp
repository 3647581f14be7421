// SPDX-License-Identifier: MIT
// The data check against the committed data and against small broken copies.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dataCheck.h"
#include "testSupport.h"
#include "play/soundCues.h"
#include "resource/pictureList.h"
#include "resource/stageList.h"

namespace komorebi::test {
namespace {

namespace fs = std::filesystem;

// Four bytes, most significant first, as PNG stores lengths and sizes. For example, 640 gives 00
// 00 02 80.
std::string bigEndian(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// Computes the CRC-32 each PNG chunk ends with, one bit at a time: start from all ones, fold in
// each byte, and invert the result.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= std::uint8_t(ch);
        for (int k = 0; k < 8; ++k) {
            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
            // constant is XORed in only on a set bit, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// A chunk is the data length (type not counted), the four-letter type, the data, and a CRC over
// type plus data. The empty IEND comes to twelve bytes.
std::string chunk(const std::string& type, const std::string& data) {
    return bigEndian(std::uint32_t(data.size())) + type + data + bigEndian(crc32(type + data));
}

// The head of a PNG: signature, IHDR (8-bit, given colour type), IEND. The
// check reads no further than the header chunks.
std::string pngHeader(int width, int height, int colourType = 6) {
    // IHDR data is width and height, four bytes each, then bit depth 8, the colour type, and zero
    // for compression, filter and interlace: thirteen bytes in all.
    std::string ihdr = bigEndian(std::uint32_t(width)) + bigEndian(std::uint32_t(height));
    ihdr += {char(8), char(colourType), char(0), char(0), char(0)};
    // No IDAT chunk follows, so these files hold a header only. The cases that use it expect a
    // size, transparency or declared-size problem to be named for the file.
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IEND", "");
}

// A short real MP3 (the check decodes every sound, as the game does).
std::string mp3Frames() {
    // Binary mode keeps the bytes exactly. KOMOREBI_SOURCE_DIR points at the source tree, where
    // the fixture sound lives.
    std::ifstream in(std::string(KOMOREBI_SOURCE_DIR) + "/tests/fixtures/tone.mp3", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A whole decodable PNG: RGB when opaque (no alpha channel), else RGBA.
void writeRealPng(const fs::path& path, int width, int height, bool opaque) {
    fs::create_directories(path.parent_path());
    // An opaque picture gets a 24-bit RGB24 surface, so the saved PNG has no alpha channel.
    // Otherwise ARGB8888 gives it one, which the transparency cases rely on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, opaque ? 24 : 32,
                                                          opaque ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_ARGB8888);
    // Inside a void helper, an ASSERT returns only from the helper; the calling test carries on.
    ASSERT_NE(surface, nullptr);
    // Alpha is full, so even the 32-bit pictures are opaque in content. Only the channel layout
    // differs.
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0x33, 0x66, 0x33, 0xFF));
    // IMG_SavePNG returns 0 on success; the path is printed if it fails.
    ASSERT_EQ(IMG_SavePNG(surface, path.string().c_str()), 0) << path;
    SDL_FreeSurface(surface);
}

class dataCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a folder named after its suite and test, with any '/' from parameterised
        // names replaced, so no two tests share files. remove_all first clears anything an earlier
        // run left behind.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        root_ = fs::temp_directory_path() / ("komorebi_datacheck_" + name);
        fs::remove_all(root_);
        writeValidData();
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::string& rel, const std::string& bytes) {
        const fs::path path = root_ / rel;
        fs::create_directories(path.parent_path());
        // The temporary ofstream closes at the end of the statement, so the bytes are on disk
        // before check() reads them.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    void writeValidData() {
        // Every picture at its registered size, without alpha: valid for the pictures that
        // must cover what lies behind them as for the rest.
        for (const pictureEntry& p : everyPicture()) {
            // A registered width of 0 means any size is allowed; such pictures are written at 150
            // x 50.
            const bool anySize = p.width == 0;
            writeRealPng(root_ / picturePath(p), anySize ? 150 : p.width, anySize ? 50 : p.height, true);
        }
        // These five sounds plus every cue sound make up the sound files the fixture provides.
        for (const char* sound : {"team_logo.mp3", "v5.mp3", "n43.mp3", "title.mp3", "game_over.mp3"}) {
            write(std::string("data/se/") + sound, mp3Frames());
        }
        for (const cueSound& cue : cueSounds()) {
            write(cue.path, mp3Frames());
        }
        // "はじまり" and "おしまい" in CP932, then a marker byte where needed.
        const std::string hajimari = "\x82\xcd\x82\xb6\x82\xdc\x82\xe8";
        // Every line ends in CR LF, the line end the broken cases say the check requires.
        write("data/text/opening", hajimari + "\r\n" + hajimari + "\r\n");
        // The last byte before each CR LF is the marker: 0, then 1, then 2. The broken cases show
        // that the check wants a line marked 1, with a line marked 2 after it.
        write("data/text/ending", hajimari + "0\r\n" + hajimari + "1\r\n" + hajimari + "2\r\n");
        // The English edition: its stories, and one picture standing in for a Japanese one.
        write("data/en/text/opening", "Once upon a time.\r\nThe end.\r\n");
        write("data/en/text/ending", "Home.0\r\nHello!1\r\nThe end.2\r\n");
        writeRealPng(root_ / "data/en/graph/title/game_start.png", 150, 50, false);
        for (int n = 0; n < stages::count(); ++n) {
            // Every stage gets a two-row, three-column map and an empty gimmick file.
            write(stages::mapPath(n), "0,0,0\r\n1,1,1\r\n");
            write(stages::gimmickPath(n), "");
        }
    }

    // checkDataDirectory returns one line per problem; an empty list means the data passed.
    std::vector<std::string> check() const { return checkDataDirectory(root_.string()); }

    fs::path root_;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return out;
}

TEST(dataCheckRealData, committedDataPasses) {
    // The committed data lives at the source root, not in a temporary copy.
    const std::vector<std::string> problems = checkDataDirectory(KOMOREBI_SOURCE_DIR);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_F(dataCheckTest, completeFixturePasses) {
    const std::vector<std::string> problems = check();
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

class dataCheckBroken : public dataCheckTest, public ::testing::WithParamInterface<int> {
public:
    using dataCheckTest::write;
    // remove and at are public so that the case lambdas, which only receive a dataCheckBroken&,
    // can reach the fixture folder.
    void remove(const std::string& rel) { fs::remove(root_ / rel); }
    fs::path at(const std::string& rel) const { return root_ / rel; }
    // Flips bytes in the middle of the first image data chunk.
    void corruptImageData(const std::string& rel) {
        std::ifstream in(at(rel), std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The search finds the chunk type. The loop flips bytes 8 to 23 counted from there, which
        // are past the type and its first four data bytes, and it stops at the end of the file.
        // Every header stays valid, so only decoding the image shows the damage.
        const auto data = bytes.find("IDAT");
        ASSERT_NE(data, std::string::npos);
        for (std::size_t i = data + 8; i < data + 24 && i < bytes.size(); ++i) bytes[i] = char(~bytes[i]);
        write(rel, bytes);
    }
};

struct brokenCase {
    const char* label;
    const char* file;     // the file every reported problem must name
    const char* mention;  // a word the report must contain
    // Runs after SetUp has written the complete fixture, so each case breaks exactly one file.
    std::function<void(dataCheckBroken&)> breakIt;
};

const std::vector<brokenCase>& brokenCases() {
    // Static, so the lambdas below can use it without capturing anything.
    static const std::string ok = "\x82\xcd\x82\xb6\x82\xdc\x82\xe8";  // はじまり
    // Built once. A case's position is its test parameter, and its label becomes the test name.
    static const std::vector<brokenCase> cases = {
        {"missingPicture", "data/graph/gamaMain/object/rock.png", "missing",
         [](dataCheckBroken& t) { t.remove("data/graph/gamaMain/object/rock.png"); }},
        {"wrongPngSize", "data/graph/gamaMain/player/walk.png", "registered 192 x 32",
         [](dataCheckBroken& t) {
             // 190 wide, against the 192 x 32 registered for this strip.
             t.write("data/graph/gamaMain/player/walk.png", pngHeader(190, 32));
         }},
        {"stripNotDivisible", "data/graph/ending/wolf1.png", "cells",
         [](dataCheckBroken& t) {
             // A width that does not split evenly into the strip's cells, while the header stays
             // otherwise valid.
             t.write("data/graph/ending/wolf1.png", pngHeader(162, 32));
         }},
        {"notAPng", "data/graph/title/title.png", "not a PNG",
         [](dataCheckBroken& t) { t.write("data/graph/title/title.png", "GIF89a...."); }},
        {"fullScreenWithAlpha", "data/graph/gamaMain/pause/black_background.png", "transparency",
         [](dataCheckBroken& t) {
             // A full-screen size with colour type 6, which carries alpha.
             t.write("data/graph/gamaMain/pause/black_background.png",
                                                    pngHeader(640, 480, 6));
         }},
        {"emptyMp3", "data/se/v5.mp3", "empty",
         [](dataCheckBroken& t) { t.write("data/se/v5.mp3", ""); }},
        {"textAsMp3", "data/se/n43.mp3", "MP3",
         [](dataCheckBroken& t) { t.write("data/se/n43.mp3", "not a sound at all"); }},
        {"missingMp3", "data/se/team_logo.mp3", "missing",
         [](dataCheckBroken& t) { t.remove("data/se/team_logo.mp3"); }},
        {"missingSoundCue", "data/se/cue/switch.mp3", "missing",
         [](dataCheckBroken& t) { t.remove("data/se/cue/switch.mp3"); }},
        {"missingTitleMusic", "data/se/title.mp3", "missing",
         [](dataCheckBroken& t) { t.remove("data/se/title.mp3"); }},
        {"loneLineFeed", "data/text/opening", "line feed",
         [](dataCheckBroken& t) { t.write("data/text/opening", ok + "\n" + ok + "\r\n"); }},
        {"emptyLineInEnding", "data/text/ending", "empty",
         [](dataCheckBroken& t) {
             // An empty line between the first and second marked lines.
             t.write("data/text/ending", ok + "0\r\n\r\n" + ok + "1\r\n" + ok + "2\r\n");
         }},
        {"emptyLineAtEnd", "data/text/opening", "empty",
         [](dataCheckBroken& t) { t.write("data/text/opening", ok + "\r\n\r\n"); }},
        {"endingWithoutMarkers", "data/text/ending", "marked 1",
         [](dataCheckBroken& t) {
             // Every line is marked 0, so no line is marked 1.
             t.write("data/text/ending", ok + "0\r\n" + ok + "0\r\n" + ok + "0\r\n");
         }},
        {"walkNotFollowedByCredits", "data/text/ending", "marked 2",
         [](dataCheckBroken& t) {
             t.write("data/text/ending", ok + "0\r\n" + ok + "1\r\n" + ok + "0\r\n");
         }},
        {"walkMarkOnlyOnFirstLine", "data/text/ending", "marked 1",
         [](dataCheckBroken& t) {
             // Two lines, with the first already marked 1; the check still reports a "marked 1"
             // problem.
             t.write("data/text/ending", ok + "1\r\n" + ok + "2\r\n");
         }},
        {"oddOpeningPage", "data/text/opening", "odd",
         [](dataCheckBroken& t) { t.write("data/text/opening", ok + "x\r\n"); }},
        {"brokenDoubleByte", "data/text/opening", "CP932",
         [](dataCheckBroken& t) { t.write("data/text/opening", "\x82 \x82\xcd\r\n"); }},
        {"missingStage", "data/text/map_3", "missing",
         [](dataCheckBroken& t) { t.remove("data/text/map_3"); }},
        {"stageWithLoneLineFeed", "data/text/gimmick_5", "line feed",
         [](dataCheckBroken& t) { t.write("data/text/gimmick_5", "4,2,3,1\n"); }},
        // What the game refuses and only a full decode finds.
        {"corruptImageData", "data/graph/title/title.png", "cannot be decoded",
         [](dataCheckBroken& t) { t.corruptImageData("data/graph/title/title.png"); }},
        {"truncatedPng", "data/graph/gamaMain/player/walk.png", "cannot be decoded",
         [](dataCheckBroken& t) {
             const auto path = t.at("data/graph/gamaMain/player/walk.png");
             // Cut to half its length, so the header survives but the image data is incomplete.
             fs::resize_file(path, fs::file_size(path) / 2);
         }},
        {"mp3CutTo4Bytes", "data/se/v5.mp3", "cannot be decoded",
         [](dataCheckBroken& t) { fs::resize_file(t.at("data/se/v5.mp3"), 4); }},
        {"hugeDeclaredPicture", "data/graph/gamaMain/object/rock.png", "declares 16384 x 16384",
         [](dataCheckBroken& t) { t.write("data/graph/gamaMain/object/rock.png", pngHeader(16384, 16384)); }},
        // Files that are not files, or far too large: named as what they are, never "missing".
        {"fifoPicture", "data/graph/tmLogo/team_logo_word3.png", "a FIFO",
         [](dataCheckBroken& t) {
             t.remove("data/graph/tmLogo/team_logo_word3.png");
             // mkfifo fails if the path exists, hence the removal first. The mode lets only the
             // owner read and write.
             ASSERT_EQ(::mkfifo(t.at("data/graph/tmLogo/team_logo_word3.png").c_str(), 0600), 0);
         }},
        {"devZeroOpening", "data/text/opening", "character device",
         [](dataCheckBroken& t) {
             t.remove("data/text/opening");
             // A symbolic link to /dev/zero, so the file the check opens is a character device.
             fs::create_symlink("/dev/zero", t.at("data/text/opening"));
         }},
        {"symlinkLoopMap", "data/text/map_3", "symbolic links",
         [](dataCheckBroken& t) {
             t.remove("data/text/map_3");
             // The relative target names the link itself, so resolving it loops.
             fs::create_symlink("map_3", t.at("data/text/map_3"));
         }},
        {"sparse8GbMap", "data/text/map_4", "too large",
         [](dataCheckBroken& t) { fs::resize_file(t.at("data/text/map_4"), 8ULL << 30); }},
        {"sparse8GbMp3", "data/se/n43.mp3", "too large",
         [](dataCheckBroken& t) { fs::resize_file(t.at("data/se/n43.mp3"), 8ULL << 30); }},
        {"sparse8GbPng", "data/graph/ending/house.png", "too large",
         [](dataCheckBroken& t) { fs::resize_file(t.at("data/graph/ending/house.png"), 8ULL << 30); }},
        // The English overlay: checked as what it stands in for, and holding nothing else.
        {"englishPictureWrongSize", "data/en/graph/title/game_start.png", "registered 150 x 50",
         [](dataCheckBroken& t) { t.write("data/en/graph/title/game_start.png", pngHeader(160, 50)); }},
        {"englishOpaquePictureWithAlpha", "data/en/graph/etc/message_box.png", "transparency",
         [](dataCheckBroken& t) { writeRealPng(t.at("data/en/graph/etc/message_box.png"), 640, 45, false); }},
        {"englishPictureTheGameNeverReads", "data/en/graph/title/game_extra.png", "not a file the game reads",
         [](dataCheckBroken& t) { writeRealPng(t.at("data/en/graph/title/game_extra.png"), 150, 50, false); }},
        {"englishSoundTheGameNeverReads", "data/en/se/v5.mp3", "not a file the game reads",
         [](dataCheckBroken& t) { t.write("data/en/se/v5.mp3", mp3Frames()); }},
        {"englishOpeningMissing", "data/en/text/opening", "missing",
         [](dataCheckBroken& t) { t.remove("data/en/text/opening"); }},
        {"englishOpeningInKana", "data/en/text/opening", "printable ASCII",
         [](dataCheckBroken& t) { t.write("data/en/text/opening", "Hello " + ok + "\r\n"); }},
        {"englishOpeningTooWide", "data/en/text/opening", "wider than the screen",
         [](dataCheckBroken& t) { t.write("data/en/text/opening", std::string(79, 'a') + "\r\n"); }},
        {"englishEndingWithTab", "data/en/text/ending", "printable ASCII",
         [](dataCheckBroken& t) { t.write("data/en/text/ending", "Home.0\r\nHel\tlo!1\r\nThe end.2\r\n"); }},
        {"englishEndingWithoutCredits", "data/en/text/ending", "marked 2",
         [](dataCheckBroken& t) { t.write("data/en/text/ending", "Home.0\r\nHello!1\r\nThe end.0\r\n"); }},
    };
    // Returned by reference to the static vector, so the test names and the parameter range see
    // the same list.
    return cases;
}

TEST_P(dataCheckBroken, reportsTheBrokenFile) {
    // The parameter is an index into brokenCases.
    const brokenCase& c = brokenCases()[std::size_t(GetParam())];
    c.breakIt(*this);
    const std::vector<std::string> problems = check();
    ASSERT_FALSE(problems.empty()) << c.label;
    bool mentioned = false;
    for (const std::string& problem : problems) {
        // Nothing else may be reported: the rest of the fixture is sound.
        EXPECT_EQ(problem.rfind(std::string(c.file) + ":", 0), 0u) << c.label << ": " << problem;
        // At least one problem must carry the expected word; the others only have to name the
        // right file.
        mentioned = mentioned || problem.find(c.mention) != std::string::npos;
    }
    EXPECT_TRUE(mentioned) << c.label << " did not mention \"" << c.mention << "\":\n" << joined(problems);
}

// One instance per case. Because the label is the test name, labels must stay unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(cases, dataCheckBroken, ::testing::Range(0, int(brokenCases().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(brokenCases()[std::size_t(info.param)].label);
                         });

// Variants the game reads without trouble must pass too.
TEST_F(dataCheckTest, acceptsWhatTheReaderAccepts) {
    // The same eight bytes the fixture writes for a valid line.
    const std::string ok = "\x82\xcd\x82\xb6\x82\xdc\x82\xe8";
    // An ID3v2 tag (ten bytes, size 0) before the first frame.
    write("data/se/v5.mp3", std::string("ID3\x04\x00\x00\x00\x00\x00\x00", 10) + mp3Frames());
    // The last line without CR LF; half-width katakana (0xB1) is valid CP932.
    write("data/text/opening", ok + "\r\n" + ok + "\xb1\xb1");
    // Marker 1 on a later line than the second, other marker bytes ordinary.
    write("data/text/ending", ok + "0\r\n" + ok + "x\r\n" + ok + "1\r\n" + ok + "2\r\n" + ok + "0");
    // A stage without switches has an empty gimmick file.
    write("data/text/gimmick_0", "");
    // The widest English line that fits: 78 letters, and its marker.
    write("data/en/text/ending", "Home.0\r\n" + std::string(78, 'a') + "1\r\nThe end.2\r\n");
    // None of the variants above may be reported.
    const std::vector<std::string> problems = check();
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

}  // namespace
}  // namespace komorebi::test
