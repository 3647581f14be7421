#include "testSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/platformAccess.h"

namespace komorebi::test {

namespace fs = std::filesystem;

namespace {

struct pictureSize {
    const char* path;
    int width;
    int height;
};

const pictureSize gamePictures[] = {
    {"data/graph/tmLogo/white_background.png", 640, 480},
    {"data/graph/tmLogo/team_logo_background.png", 300, 170},
    {"data/graph/tmLogo/team_logo_word1.png", 360, 120},
    {"data/graph/tmLogo/team_logo_word2.png", 360, 120},
    {"data/graph/tmLogo/team_logo_word3.png", 360, 120},
    {"data/graph/tmLogo/team_logo_word4.png", 360, 120},
    {"data/graph/tmLogo/team_logo_word5.png", 360, 120},
    {"data/graph/tmLogo/team_logo_word6.png", 360, 120},
    {"data/graph/tmLogo/team_logo_word7.png", 360, 120},
    {"data/graph/title/title_background.png", 640, 480},
    {"data/graph/title/title.png", 500, 170},
    {"data/graph/title/game_start.png", 150, 50},
    {"data/graph/title/game_end.png", 150, 50},
    {"data/graph/title/select_frame.png", 150, 50},
    {"data/graph/gamaMain/bg/main_forest1.png", 1280, 480},
    {"data/graph/gamaMain/bg/main_forest2.png", 1280, 480},
    {"data/graph/gamaMain/bg/main_backforest1.png", 1280, 480},
    {"data/graph/gamaMain/bg/main_backforest2.png", 1280, 480},
    {"data/graph/gamaMain/bg/main_background1.png", 1280, 480},
    {"data/graph/gamaMain/player/stand.png", 96, 32},
    {"data/graph/gamaMain/player/walk.png", 192, 32},
    {"data/graph/gamaMain/player/fall.png", 192, 32},
    {"data/graph/gamaMain/player/bump.png", 96, 32},
    {"data/graph/gamaMain/player/down.png", 64, 32},
    {"data/graph/gamaMain/player/land.png", 64, 32},
    {"data/graph/gamaMain/player/crush.png", 128, 32},
    {"data/graph/gamaMain/player/crouch.png", 32, 32},
    {"data/graph/gamaMain/player/standup.png", 64, 32},
    {"data/graph/gamaMain/player/trap_reaction.png", 64, 32},
    {"data/graph/gamaMain/player/collision.png", 96, 32},
    {"data/graph/gamaMain/object/ground1.png", 32, 32},
    {"data/graph/gamaMain/object/ground2.png", 32, 32},
    {"data/graph/gamaMain/object/fake_ground1.png", 32, 32},
    {"data/graph/gamaMain/object/fake_ground2.png", 32, 32},
    {"data/graph/gamaMain/object/start.png", 32, 32},
    {"data/graph/gamaMain/object/center.png", 32, 32},
    {"data/graph/gamaMain/object/goal.png", 32, 32},
    {"data/graph/gamaMain/object/square.png", 32, 32},
    {"data/graph/gamaMain/object/triangle_rises.png", 32, 32},
    {"data/graph/gamaMain/object/object_prediction.png", 32, 32},
    {"data/graph/gamaMain/object/fast.png", 32, 32},
    {"data/graph/gamaMain/object/meteo.png", 32, 32},
    {"data/graph/gamaMain/object/rock.png", 128, 32},
    {"data/graph/gamaMain/object/stone.png", 32, 32},
    {"data/graph/gamaMain/object/switch_off.png", 32, 32},
    {"data/graph/gamaMain/object/trap.png", 32, 32},
    {"data/graph/gamaMain/object/trap_work.png", 64, 32},
    {"data/graph/gamaMain/pause/black_background.png", 640, 480},
    {"data/graph/gamaMain/pause/pause.png", 270, 90},
    {"data/graph/gamaMain/pause/title_back.png", 300, 50},
    {"data/graph/gamaMain/gameover/white_background.png", 640, 480},
    {"data/graph/gamaMain/gameover/gameover_logo.png", 500, 90},
    {"data/graph/gamaMain/gameover/continue.png", 200, 50},
    {"data/graph/gamaMain/gameover/gameover.png", 200, 50},
    {"data/graph/gamaMain/etc/number0.png", 16, 32},
    {"data/graph/gamaMain/etc/number1.png", 16, 32},
    {"data/graph/gamaMain/etc/number2.png", 16, 32},
    {"data/graph/gamaMain/etc/number3.png", 16, 32},
    {"data/graph/gamaMain/etc/number4.png", 16, 32},
    {"data/graph/gamaMain/etc/number5.png", 16, 32},
    {"data/graph/gamaMain/etc/number6.png", 16, 32},
    {"data/graph/gamaMain/etc/number7.png", 16, 32},
    {"data/graph/gamaMain/etc/number8.png", 16, 32},
    {"data/graph/gamaMain/etc/number9.png", 16, 32},
    {"data/graph/gamaMain/etc/object_icon.png", 64, 32},
    {"data/graph/gamaMain/etc/replay_icon.png", 64, 32},
    {"data/graph/etc/message_box.png", 640, 45},
    {"data/graph/ending/team_logo.png", 320, 320},
    {"data/graph/ending/ending_word.png", 240, 50},
    {"data/graph/ending/house.png", 320, 320},
    {"data/graph/ending/door.png", 44, 64},
    {"data/graph/ending/open_door.png", 176, 64},
    {"data/graph/ending/close_door.png", 176, 64},
    {"data/graph/ending/wolf1.png", 160, 32},
    {"data/graph/ending/wolf2.png", 160, 32},
};

fs::path sourceRoot() {
#ifdef KOMOREBI_SOURCE_DIR
    return KOMOREBI_SOURCE_DIR;
#else
    return fs::current_path();
#endif
}

// The whole fixture data folder, written once per test process and copied.
const fs::path& fixtureTemplate() {
    static const fs::path root = [] {
        fs::path dir = fs::temp_directory_path() / ("komorebi-fixture-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path old = fs::current_path();
        fs::current_path(dir);
        unsigned colour = 0x204020;
        for (const auto& picture : gamePictures) {
            writePng(picture.path, picture.width, picture.height, colour);
            colour += 0x010203;
        }
        writeMp3("data/se/team_logo.mp3");
        writeMp3("data/se/v5.mp3");
        writeMp3("data/se/n43.mp3");
        // Two pages of full-width text.
        writeFile("data/text/opening", "\x82\xa0\x82\xa2\x82\xa4\r\n\x82\xa6\x82\xa8\r\n");
        writeFile("data/text/ending", "\x82\xa0\x30\r\n\x82\xa2\x31\r\n\x82\xa4\x32\r\n");
        std::vector<std::vector<int>> rows(16, std::vector<int>(20, 0));
        rows[13][1] = 5;
        for (int c = 0; c < 20; ++c) {
            rows[14][static_cast<std::size_t>(c)] = 1;
            rows[15][static_cast<std::size_t>(c)] = 2;
        }
        writeStage(0, rows);
        writeGimmicks(0, "");
        fs::current_path(old);
        return dir;
    }();
    return root;
}

}  // namespace

void writePng(const std::string& path, int width, int height, unsigned rgb) {
    fs::create_directories(fs::path(path).parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, 0xFF000000U | rgb);
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << path;
    SDL_FreeSurface(surface);
}

void writeFile(const std::string& path, const std::string& bytes) {
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void writeMp3(const std::string& path) {
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
    fs::copy_file(sourceRoot() / "tests/fixtures/tone.mp3", path, fs::copy_options::overwrite_existing);
}

void writeGameData() {
    fs::copy(fixtureTemplate() / "data", "data", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void writeStage(int stageNumber, const std::vector<std::vector<int>>& rows) {
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i != 0) text += ',';
            text += std::to_string(row[i]);
        }
        text += "\r\n";
    }
    writeFile("data/text/map_" + std::to_string(stageNumber), text);
}

void writeGimmicks(int stageNumber, const std::string& crlfText) {
    writeFile("data/text/gimmick_" + std::to_string(stageNumber), crlfText);
}

void worldTest::SetUp() {
    oldDir_ = fs::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("komorebi-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::string name = dir_.filename().string();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    dir_ = dir_.parent_path() / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
    headlessPlatform::options opts;
    opts.render = false;
    opts.trace = true;
    platform_ = std::make_unique<headlessPlatform>(opts);
    ASSERT_EQ(platform_->initialise(), 0);
    setPlatform(platform_.get());
}

void worldTest::TearDown() {
    setPlatform(nullptr);
    platform_.reset();
    fs::current_path(oldDir_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

std::vector<std::string> worldTest::traceOps(const std::string& op) const {
    std::vector<std::string> found;
    for (const auto& line : platform_->trace()) {
        const auto space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string rest = line.substr(space + 1);
        if (rest == op || rest.rfind(op + " ", 0) == 0) found.push_back(line);
    }
    return found;
}

}  // namespace komorebi::test
