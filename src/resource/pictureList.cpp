// SPDX-License-Identifier: MIT
#include "resource/pictureList.h"

#include <iterator>
#include <string>

#include "platform/fatalError.h"
#include "resource/dataNames.h"

namespace komorebi {

namespace {

// Short local names for the folders in dataNames, used by the tables below.
constexpr const char* logoDir = names::logoGraphDir;
constexpr const char* titleDir = names::titleGraphDir;
constexpr const char* endingDir = names::endingGraphDir;
constexpr const char* bgDir = names::bgDir;
constexpr const char* etcDir = names::etcDir;
constexpr const char* objectDir = names::objectDir;
constexpr const char* pauseDir = names::pauseDir;
constexpr const char* overDir = names::gameOverDir;
constexpr const char* playerDir = names::playerDir;

// The seven team-logo words share one animation: a 360-wide strip of 6 cells, 60 pixels each,
// played over 42 frames.
constexpr int wordFrames = 42;
constexpr int wordCells = 6;

// Registration order for the logo scene: the two stills first, then the seven animated words.
constexpr pictureEntry logoList[] = {
    {"BgGraph", logoDir, names::logoWhiteBackground, 640, 480, 0, 0},
    {"BgLgGraph", logoDir, names::logoPlate, 300, 170, 0, 0},
    {"TmLgGraph1", logoDir, "team_logo_word1.png", 360, 120, wordFrames, wordCells},
    {"TmLgGraph2", logoDir, "team_logo_word2.png", 360, 120, wordFrames, wordCells},
    {"TmLgGraph3", logoDir, "team_logo_word3.png", 360, 120, wordFrames, wordCells},
    {"TmLgGraph4", logoDir, "team_logo_word4.png", 360, 120, wordFrames, wordCells},
    {"TmLgGraph5", logoDir, "team_logo_word5.png", 360, 120, wordFrames, wordCells},
    {"TmLgGraph6", logoDir, "team_logo_word6.png", 360, 120, wordFrames, wordCells},
    {"TmLgGraph7", logoDir, "team_logo_word7.png", 360, 120, wordFrames, wordCells},
};

// The title's pictures in order; the continue and bonus buttons are added after these only when
// offered, and the selection frame is loaded apart.
constexpr pictureEntry titleList[] = {
    {"BgGraph", titleDir, names::titleBackground, 640, 480, 0, 0},
    {"TitleGraph", titleDir, names::titlePicture, 500, 170, 0, 0},
    {"StartGraph", titleDir, names::gameStartButton, 150, 50, 0, 0},
    {"EndGraph", titleDir, names::gameEndButton, 150, 50, 0, 0},
};

// Registered after the others, and only when the title offers the bonus pack.
constexpr pictureEntry bonusButton{"BonusGraph", titleDir, names::gameBonusButton, 150, 50, 0, 0};
// Registered only when there is progress to continue, so a first launch loads what it always did.
constexpr pictureEntry continueButton{"ContinueGraph", titleDir, "game_continue.png", 150, 50, 0, 0};

// Width and height 0 mark it as loaded whole rather than registered at a fixed size.
constexpr pictureEntry selectFrame{"selectFrame", titleDir, names::selectFrame, 0, 0, 0, 0};

// Searched by gamePlayPicture, which returns the first match, so keys here must differ. Widths are
// whole strips: "walk" is 192 wide in 6 cells, 32 pixels each, and 60 frames long; a still has
// maxFrame and cellCount 0.
constexpr pictureEntry gamePlayList[] = {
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

// Many entries name the same files as the play-through's or title's (stand, walk, ground1,
// ground2, the forest backgrounds, the title picture), so everyPicture lists each once under the
// key met first, TitleGraph rather than title_name.
constexpr pictureEntry endingList[] = {
    {"title_name", titleDir, names::titlePicture, 500, 170, 0, 0},
    {"teamLogo", endingDir, "team_logo.png", 320, 320, 0, 0},
    {"endingWord", endingDir, "ending_word.png", 240, 50, 0, 0},
    {"house", endingDir, "house.png", 320, 320, 0, 0},
    {"door", endingDir, "door.png", 44, 64, 0, 0},
    {"openDoor", endingDir, "open_door.png", 176, 64, 40, 4},
    {"closeDoor", endingDir, "close_door.png", 176, 64, 120, 4},
    {"wolf1", endingDir, "wolf1.png", 160, 32, 50, 5},
    {"wolf2", endingDir, "wolf2.png", 160, 32, 50, 5},
    {"forest", bgDir, "main_forest1.png", 1280, 480, 0, 0},
    {"back_forest", bgDir, "main_backforest1.png", 1280, 480, 0, 0},
    {"background", bgDir, "main_background1.png", 1280, 480, 0, 0},
    {"stand", playerDir, "stand.png", 96, 32, 30, 3},
    {"walk", playerDir, "walk.png", 192, 32, 60, 6},
    {"message_box", names::commonEtcDir, names::messageBoxFile, 640, 45, 0, 0},
    {"ground1", objectDir, "ground1.png", 32, 32, 0, 0},
    {"ground2", objectDir, "ground2.png", 32, 32, 0, 0},
};

// What the play-through says beside the stage: registered after the others,
// so the pictures the game always read are read as before.
constexpr pictureEntry noticeList[] = {
    {"causeWall", etcDir, "cause_wall.png", 360, 52, 0, 0},
    {"causeBlock", etcDir, "cause_block.png", 360, 52, 0, 0},
    {"causeRock", etcDir, "cause_rock.png", 360, 52, 0, 0},
    {"causeMeteor", etcDir, "cause_meteor.png", 360, 52, 0, 0},
    {"causeStone", etcDir, "cause_stone.png", 360, 52, 0, 0},
    {"causeTrap", etcDir, "cause_trap.png", 360, 52, 0, 0},
    {"causeFall", etcDir, "cause_fall.png", 360, 52, 0, 0},
    {"stageClear", etcDir, "stage_clear.png", 440, 84, 0, 0},
    {"blocksUsed", etcDir, "blocks_used.png", 240, 36, 0, 0},
};

// The threats in the evening forest's colours, each the shape of its day
// picture: drawn over that one, it hides it. Registered last, so the pictures
// the game always read are read as before.
constexpr pictureEntry eveningList[] = {
    {"stoneEvening", objectDir, "stone_evening.png", 32, 32, 0, 0},
    {"switchEvening", objectDir, "switch_off_evening.png", 32, 32, 0, 0},
    {"rockEvening", objectDir, "rock_evening.png", 128, 32, 40, 4},
    {"trapEvening", objectDir, "trap_evening.png", 32, 32, 0, 0},
    {"trapAnimEvening", objectDir, "trap_work_evening.png", 64, 32, 20, 2},
};

// The day picture each evening one is drawn over.
constexpr const char* eveningOver[] = {"stone", "switch", "rock", "trap", "trapAnim"};
// Only the count is checked; the pairing is by position, so eveningOver[i] must name the day
// picture of eveningList[i], in the same order.
static_assert(std::size(eveningOver) == std::size(eveningList));

}  // namespace

// Spans over namespace-scope arrays, which live for the whole program, so a span kept by a caller
// stays valid.
std::span<const pictureEntry> playNoticePictures() { return noticeList; }
std::span<const pictureEntry> eveningPictures() { return eveningList; }

// A search by position: "rock" is third in eveningOver, so it gives eveningList[2].key,
// "rockEvening"; "ground1" gives nullptr.
const char* eveningKey(std::string_view key) {
    for (std::size_t i = 0; i < std::size(eveningOver); ++i) {
        if (key == eveningOver[i]) return eveningList[i].key;
    }
    return nullptr;
}

std::span<const pictureEntry> logoPictures() { return logoList; }
std::span<const pictureEntry> titlePictures() { return titleList; }
// The same array gamePlayPicture searches.
std::span<const pictureEntry> gamePlayPictures() { return gamePlayList; }
std::span<const pictureEntry> endingPictures() { return endingList; }
// References to namespace-scope constants, valid for the whole program.
const pictureEntry& selectFramePicture() { return selectFrame; }
const pictureEntry& bonusButtonPicture() { return bonusButton; }
const pictureEntry& continuePicture() { return continueButton; }

// Plain concatenation, so two entries count as one file in everyPicture only when their directory
// and file strings match exactly.
std::string picturePath(const pictureEntry& picture) { return std::string(picture.directory) + "/" + picture.file; }

// Duplicates are dropped by path, not by key, and the first entry keeps its key and sizes, so the
// order of the adds below decides which one stays.
std::vector<pictureEntry> everyPicture() {
    std::vector<pictureEntry> all;
    const auto add = [&all](const pictureEntry& picture) {
        // Entries with the same file name in different folders are different paths and are both
        // kept.
        for (const pictureEntry& known : all) {
            if (picturePath(known) == picturePath(picture)) return;
        }
        // The copy's char pointers still point into the static tables.
        all.push_back(picture);
    };
    for (const pictureEntry& picture : logoList) add(picture);
    for (const pictureEntry& picture : titleList) add(picture);
    // The title's single buttons go in after the title list and before the play-through, in the
    // order the header lists.
    add(continueButton);
    add(selectFrame);
    add(bonusButton);
    // bgMain1_1 comes in here, so the ending's "forest", on the same path, is skipped later.
    for (const pictureEntry& picture : gamePlayList) add(picture);
    for (const pictureEntry& picture : noticeList) add(picture);
    // The notice and evening pictures have files of their own, so none of them is dropped.
    for (const pictureEntry& picture : eveningList) add(picture);
    // The ending last, so its shared files are already in under their play-through or title keys.
    for (const pictureEntry& picture : endingList) add(picture);
    return all;
}

// Only the play-through list is searched: a notice, evening, title or ending key throws here too.
const pictureEntry& gamePlayPicture(std::string_view key) {
    for (const pictureEntry& picture : gamePlayList) {
        if (key == picture.key) return picture;
    }
    // An unknown key is a fatal error naming the key, never a null result.
    throw fatalError("描画エラー：" + std::string(key) + "に対する画像が存在しません");
}

}  // namespace komorebi
