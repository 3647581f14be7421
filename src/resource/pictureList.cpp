#include "resource/pictureList.h"

#include <string>

#include "platform/fatalError.h"
#include "resource/dataNames.h"

namespace komorebi {

namespace {

constexpr const char* titleDir = names::titleGraphDir;
constexpr const char* bgDir = names::bgDir;
constexpr const char* etcDir = names::etcDir;
constexpr const char* objectDir = names::objectDir;
constexpr const char* pauseDir = names::pauseDir;
constexpr const char* overDir = names::gameOverDir;
constexpr const char* playerDir = names::playerDir;

constexpr pictureSpec gamePlay[] = {
    {"game_start", titleDir, "game_start.png", 150, 50, 0, 0},
    {"game_end", titleDir, "game_end.png", 150, 50, 0, 0},
    {"bgMain1_1", bgDir, "main_forest1.png", 1280, 480, 0, 0},
    {"bgMain1_2", bgDir, "main_forest2.png", 1280, 480, 0, 0},
    {"bgMain1_3", bgDir, "main_background1.png", 1280, 480, 0, 0},
    {"bgMain2_1", bgDir, "main_backforest1.png", 1280, 480, 0, 0},
    {"bgMain2_2", bgDir, "main_backforest2.png", 1280, 480, 0, 0},
    {"objectIcon", etcDir, "object_icon.png", 64, 32, 0, 0},
    {"signStart", objectDir, "start.png", 32, 32, 0, 0},
    {"signCenter", objectDir, "center.png", 32, 32, 0, 0},
    {"signEnd", objectDir, "goal.png", 32, 32, 0, 0},
    {"pauseBg", pauseDir, "black_background.png", 640, 480, 0, 0},
    {"pauseLogo", pauseDir, "pause.png", 270, 90, 0, 0},
    {"pauseBack", pauseDir, "title_back.png", 300, 50, 0, 0},
    {"replayIcon", etcDir, "replay_icon.png", 64, 32, 0, 0},
    {"gameOverLogo", overDir, "gameover_logo.png", 500, 90, 0, 0},
    {"continue", overDir, "continue.png", 200, 50, 0, 0},
    {"gameOver", overDir, "gameover.png", 200, 50, 0, 0},
    {"stand", playerDir, "stand.png", 96, 32, 30, 3},
    {"walk", playerDir, "walk.png", 192, 32, 60, 6},
    {"fall", playerDir, "fall.png", 192, 32, 60, 6},
    {"bump", playerDir, "bump.png", 96, 32, 30, 3},
    {"down", playerDir, "down.png", 64, 32, 20, 2},
    {"land", playerDir, "land.png", 64, 32, 20, 2},
    {"crush", playerDir, "crush.png", 128, 32, 12, 4},
    // A single pose although it sits among the animations.
    {"crouch", playerDir, "crouch.png", 32, 32, 0, 0},
    {"standup", playerDir, "standup.png", 64, 32, 20, 2},
    {"trap_reaction", playerDir, "trap_reaction.png", 64, 32, 20, 2},
    {"collision", playerDir, "collision.png", 96, 32, 30, 3},
    {"ground1", objectDir, "ground1.png", 32, 32, 0, 0},
    {"ground2", objectDir, "ground2.png", 32, 32, 0, 0},
    {"fakeGround1", objectDir, "fake_ground1.png", 32, 32, 0, 0},
    {"fakeGround2", objectDir, "fake_ground2.png", 32, 32, 0, 0},
    {"stone", objectDir, "stone.png", 32, 32, 0, 0},
    {"switch", objectDir, "switch_off.png", 32, 32, 0, 0},
    {"speedUp", objectDir, "fast.png", 32, 32, 0, 0},
    {"rock", objectDir, "rock.png", 128, 32, 40, 4},
    {"meteo", objectDir, "meteo.png", 32, 32, 0, 0},
    {"trap", objectDir, "trap.png", 32, 32, 0, 0},
    {"trapAnim", objectDir, "trap_work.png", 64, 32, 20, 2},
    {"num0", etcDir, "number0.png", 16, 32, 0, 0},
    {"num1", etcDir, "number1.png", 16, 32, 0, 0},
    {"num2", etcDir, "number2.png", 16, 32, 0, 0},
    {"num3", etcDir, "number3.png", 16, 32, 0, 0},
    {"num4", etcDir, "number4.png", 16, 32, 0, 0},
    {"num5", etcDir, "number5.png", 16, 32, 0, 0},
    {"num6", etcDir, "number6.png", 16, 32, 0, 0},
    {"num7", etcDir, "number7.png", 16, 32, 0, 0},
    {"num8", etcDir, "number8.png", 16, 32, 0, 0},
    {"num9", etcDir, "number9.png", 16, 32, 0, 0},

    {"square", objectDir, "square.png", 32, 32, 0, 0},
    {"triangle", objectDir, "triangle_rises.png", 32, 32, 0, 0},
    {"ghost", objectDir, "object_prediction.png", 32, 32, 0, 0},
    {"gameOverBg", overDir, "white_background.png", 640, 480, 0, 0},
};

}  // namespace

std::span<const pictureSpec> gamePlayPictures() { return gamePlay; }

const pictureSpec& gamePlayPicture(std::string_view key) {
    for (const pictureSpec& picture : gamePlay) {
        if (key == picture.key) return picture;
    }
    throw fatalError("描画エラー：" + std::string(key) + "に対する画像が存在しません");
}

}  // namespace komorebi
