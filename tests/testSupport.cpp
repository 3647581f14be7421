// SPDX-License-Identifier: MIT
#include "testSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/platformAccess.h"
#include "play/soundCues.h"
#include "resource/dataNames.h"
#include "resource/pictureList.h"
#include "resource/stageList.h"

namespace komorebi::test {

namespace fs = std::filesystem;

namespace {

// Root that writeMp3 resolves "tests/fixtures/tone.mp3" against: the KOMOREBI_SOURCE_DIR build
// definition when it is set, otherwise whatever the working directory is at the moment of the
// call.
fs::path sourceRoot() {
#ifdef KOMOREBI_SOURCE_DIR
    return KOMOREBI_SOURCE_DIR;
#else
    return fs::current_path();
#endif
}

// The whole fixture data folder, written once per test process and copied.
const fs::path& fixtureTemplate() {
    // The lambda runs once per process, on first use, and its result is kept in a function-local
    // static. The folder name carries the process id so test processes running side by side each
    // get their own template. remove_all clears anything left behind by an earlier process that
    // had the same id.
    static const fs::path root = [] {
        fs::path dir = fs::temp_directory_path() / ("komorebi-fixture-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Every writer below takes paths relative to the current directory, so the template folder
        // is made current while it is filled, and the old directory is restored before returning.
        const fs::path old = fs::current_path();
        fs::current_path(dir);
        // Each picture gets its own fill colour: the first is 0x204020, the second 0x214223, and
        // so on.
        unsigned colour = 0x204020;
        for (const pictureEntry& picture : everyPicture()) {
            // A picture of any size is written at the size of the buttons it frames.
            const bool anySize = picture.width == 0;
            // A registered width of 0 means the picture may be any size; it is written at 150 x 50
            // here.
            writePng(picturePath(picture), anySize ? 150 : picture.width, anySize ? 50 : picture.height, colour);
            colour += 0x010203;
        }
        // The fixed sounds, the title and game-over music and every cue sound are all copies of
        // the same short tone.
        writeMp3("data/se/team_logo.mp3");
        writeMp3("data/se/v5.mp3");
        writeMp3("data/se/n43.mp3");
        writeMp3(names::titleMusicPath);
        writeMp3(names::gameOverMusicPath);
        for (const cueSound& cue : cueSounds()) writeMp3(cue.path);
        // Two pages of full-width text.
        writeFile("data/text/opening", "\x82\xa0\x82\xa2\x82\xa4\r\n\x82\xa6\x82\xa8\r\n");
        writeFile("data/text/ending", "\x82\xa0\x30\r\n\x82\xa2\x31\r\n\x82\xa4\x32\r\n");
        // Stage 0 is the 20-column flat stage, with an empty gimmick file.
        writeStage(0, flatStage());
        writeGimmicks(0, "");
        fs::current_path(old);
        return dir;
    }();
    return root;
}

}  // namespace

// Only the parent folders are created here; the file itself is written by IMG_SavePNG.
void writePng(const std::string& path, int width, int height, unsigned rgb) {
    fs::create_directories(fs::path(path).parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    // The alpha byte is forced to 0xFF so the picture is fully opaque, and rgb is ORed into the
    // low 24 bits. The ASSERT_ macros in this void function end it early when they fail.
    SDL_FillRect(surface, nullptr, 0xFF000000U | rgb);
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << path;
    SDL_FreeSurface(surface);
}

// A bare file name has an empty parent path, so the folder step is skipped for it. Binary mode
// stops any newline translation, and trunc replaces any earlier contents.
void writeFile(const std::string& path, const std::string& bytes) {
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void writeMp3(const std::string& path) {
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
    // overwrite_existing lets the same path be written again without an error.
    fs::copy_file(sourceRoot() / "tests/fixtures/tone.mp3", path, fs::copy_options::overwrite_existing);
}

void writeGameData() {
    // The template is built on the first call and then copied into "data" under the current
    // directory. overwrite_existing makes a second call reset the files a test has changed.
    fs::copy(fixtureTemplate() / "data", "data", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

stageGrid emptyGrid(int columns, int rows) {
    // The outer vector holds the rows and the inner one the columns, so a cell is read as
    // grid[row][column].
    return stageGrid(static_cast<std::size_t>(rows), std::vector<std::int32_t>(static_cast<std::size_t>(columns), 0));
}

stageGrid flatStage(int columns) {
    // Row 13 column 1 gets code 5 (the start sign), row 14 is all code 1 and row 15 is all code 2.
    // The index [13][1] needs at least 2 columns.
    stageGrid rows = emptyGrid(columns, 16);
    rows[13][1] = 5;
    for (auto& cell : rows[14]) cell = 1;
    for (auto& cell : rows[15]) cell = 2;
    return rows;
}

void writeStage(int stageNumber, const std::vector<std::vector<int>>& rows) {
    // Cells are joined with commas and every row, the last one included, ends with CR LF. For
    // example {{1,2},{0}} becomes "1,2\r\n0\r\n".
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i != 0) text += ',';
            text += std::to_string(row[i]);
        }
        text += "\r\n";
    }
    writeFile(stages::mapPath(stageNumber), text);
}

void writeGimmicks(int stageNumber, const std::string& crlfText) {
    writeFile(stages::gimmickPath(stageNumber), crlfText);
}

void worldTest::SetUp() {
    oldDir_ = fs::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder is unique per process, test suite and test, so tests never share files.
    dir_ = fs::temp_directory_path() /
           ("komorebi-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::string name = dir_.filename().string();
    // Only the last path part is cleaned, so a '/' inside a test's name becomes '_' and cannot
    // create subfolders.
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    dir_ = dir_.parent_path() / name;
    // A leftover folder from an earlier run with the same name is removed first, so each test
    // starts empty.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
    headlessPlatform::options opts;
    opts.render = false;
    // Tracing is turned on because traceOps reads every drawing call from the platform's trace.
    opts.trace = true;
    platform_ = std::make_unique<headlessPlatform>(opts);
    // An ASSERT failing in SetUp stops this test before its body runs.
    ASSERT_EQ(platform_->initialise(), 0);
    // The platform is installed globally, and TearDown must remove it.
    setPlatform(platform_.get());
}

void worldTest::TearDown() {
    // A test that chose another pack leaves the main game behind it.
    stages::usePack(stages::mainPackDefault());
    // The global pointer is cleared before the platform it points to is destroyed.
    setPlatform(nullptr);
    platform_.reset();
    // The old directory is made current again before the test folder is deleted. The error_code
    // form of remove_all reports failure instead of throwing.
    fs::current_path(oldDir_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

std::vector<std::string> worldTest::traceOps(const std::string& op) const {
    std::vector<std::string> found;
    // Trace lines have the form "FRAME OP ARGS". A line with no space is skipped. The text after
    // the first space must be exactly op or start with op and a space, so "drawRegion" does not
    // match a longer op that begins with the same letters.
    for (const auto& line : platform_->trace()) {
        const auto space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string rest = line.substr(space + 1);
        if (rest == op || rest.rfind(op + " ", 0) == 0) found.push_back(line);
    }
    return found;
}

}  // namespace komorebi::test
