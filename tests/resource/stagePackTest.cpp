// SPDX-License-Identifier: MIT
// Stage packs: the description file, the files it promises, and the stage
// list that follows the chosen pack.
#include "resource/stagePack.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/fatalError.h"
#include "resource/stageList.h"
#include "resource/stageNames.h"
#include "testSupport.h"

namespace komorebi::test {
namespace {

// CP932 bytes of すすめ！コモレビ, as data/text/pack stores the name.
const std::string mainNameCp932 = "\x82\xb7\x82\xb7\x82\xdf\x81\x49\x83\x52\x83\x82\x83\x8c\x83\x72";

// Parses the text as the "bonus" pack at data/bonus/pack and returns the fatalError message, or an
// empty string if the text is accepted.
std::string problemOf(const std::string& text) {
    try {
        stages::parsePack("bonus", "data/bonus/pack", text);
    } catch (const fatalError& problem) {
        return problem.what();
    }
    return "";
}

TEST(stagePackTest, readsNameCountAndSecondForest) {
    const stages::pack bonus =
        stages::parsePack("bonus", "data/bonus/pack", "name,おまけ\r\nstages,20\r\nsecondForest,10\r\n");
    EXPECT_EQ(bonus.id, "bonus");
    // The folder is derived from the id and is the directory that holds the pack file.
    EXPECT_EQ(bonus.folder(), "data/bonus");
    EXPECT_EQ(bonus.count, 20);
    EXPECT_EQ(bonus.secondForest, 10);
    EXPECT_FALSE(bonus.isMain());
    const stages::pack main =
        stages::parsePack("text", "data/text/pack", "name," + mainNameCp932 + "\r\nstages,9\r\nsecondForest,4\r\n");
    EXPECT_EQ(main.name, "すすめ！コモレビ");  // decoded from CP932
    EXPECT_TRUE(main.isMain());
    // A pack may have no second forest at all.
    EXPECT_EQ(stages::parsePack("x", "p", "name,x\r\nstages,3\r\nsecondForest,3\r\n").secondForest, 3);
    // Par, one count a stage, is optional.
    EXPECT_TRUE(bonus.par.empty());
    // There is one par count per stage, so three counts for three stages, and 0 is allowed.
    EXPECT_EQ(stages::parsePack("x", "p", "name,x\r\nstages,3\r\npar,2,11,0\r\nsecondForest,3\r\n").par,
              (std::vector<int>{2, 11, 0}));
}

TEST(stagePackTest, brokenDescriptionsNameTheFileAndTheLine) {
    struct brokenCase {
        const char* what;
        std::string text;
        std::string message;
    };
    const std::string good = "name,b\r\nstages,20\r\nsecondForest,10\r\n";
    // A missing key is reported without a line number, and an empty file reports name first, so
    // the keys are checked in the order name, stages, secondForest. Other faults give the 1-based
    // line. Values must be plain digits: a blank, an empty value or a minus sign is rejected. A
    // repeated key is an error rather than the last one winning, and keys are case-sensitive.
    // stages must be 1 to 999. secondForest may equal the stage count but not exceed it. par and
    // each name list must have exactly one entry per stage.
    const brokenCase cases[] = {
        {"missing name", "stages,20\r\nsecondForest,10\r\n", "data/bonus/pack: nameの行がありません"},
        {"missing stages", "name,b\r\nsecondForest,10\r\n", "data/bonus/pack: stagesの行がありません"},
        {"missing secondForest", "name,b\r\nstages,20\r\n", "data/bonus/pack: secondForestの行がありません"},
        {"empty file", "", "data/bonus/pack: nameの行がありません"},
        {"word for a number", "name,b\r\nstages,twenty\r\nsecondForest,10\r\n",
         "data/bonus/pack: 2行目: stagesの値'twenty'が0以上の整数ではありません"},
        {"negative", "name,b\r\nstages,20\r\nsecondForest,-1\r\n",
         "data/bonus/pack: 3行目: secondForestの値'-1'が0以上の整数ではありません"},
        {"trailing blank", "name,b\r\nstages,20 \r\nsecondForest,10\r\n",
         "data/bonus/pack: 2行目: stagesの値'20 'が0以上の整数ではありません"},
        {"empty number", "name,b\r\nstages,\r\nsecondForest,10\r\n",
         "data/bonus/pack: 2行目: stagesの値''が0以上の整数ではありません"},
        {"no comma", "name,b\r\nstages 20\r\nsecondForest,10\r\n",
         "data/bonus/pack: 2行目: 「キー,値」の形ではありません"},
        {"key twice", good + "stages,21\r\n", "data/bonus/pack: 4行目: stagesが二度書かれています"},
        {"unknown key", good + "secondforest,10\r\n", "data/bonus/pack: 4行目: 知らないキー'secondforest'です"},
        {"empty line", "name,b\r\n\r\nstages,20\r\nsecondForest,10\r\n", "data/bonus/pack: 2行目: 空の行です"},
        {"empty name", "name,\r\nstages,20\r\nsecondForest,10\r\n", "data/bonus/pack: 1行目: nameが空です"},
        {"no stages", "name,b\r\nstages,0\r\nsecondForest,0\r\n", "data/bonus/pack: stagesは1から999までです(0)"},
        {"par short of the stages", good + "par,1,2\r\n", "data/bonus/pack: 4行目: parの数(2)がステージ数(20)と違います"},
        {"par not a number", "name,b\r\nstages,2\r\npar,1,x\r\nsecondForest,1\r\n",
         "data/bonus/pack: 3行目: parの値'x'が0以上の整数ではありません"},
        {"par with an empty count", "name,b\r\nstages,2\r\npar,1,\r\nsecondForest,1\r\n",
         "data/bonus/pack: 3行目: parの値''が0以上の整数ではありません"},
        {"second forest beyond the end", "name,b\r\nstages,20\r\nsecondForest,21\r\n",
         "data/bonus/pack: secondForest(21)がステージ数(20)を超えています"},
        {"names short of the stages", "name,b\r\nstages,3\r\nsecondForest,1\r\nstageNames,a,b\r\n",
         "data/bonus/pack: 4行目: ステージ名の数(2)がステージ数(3)と違います"},
        {"English names short of the stages", "name,b\r\nstages,3\r\nsecondForest,1\r\nstageNamesEn,a,b\r\n",
         "data/bonus/pack: 4行目: ステージ名の数(2)がステージ数(3)と違います"},
        {"an empty name", "name,b\r\nstages,3\r\nsecondForest,1\r\nstageNames,a,,c\r\n",
         "data/bonus/pack: 4行目: 空のステージ名があります"},
        {"an English name in kana", "name,b\r\nstages,1\r\nsecondForest,1\r\nstageNamesEn,\x82\xa0\r\n",
         "data/bonus/pack: 4行目: 英語のステージ名'あ'に英数字以外の文字があります"},
        {"a name too long for its line", "name,b\r\nstages,1\r\nsecondForest,1\r\nstageNamesEn,Twenty-five letters long.\r\n",
         "data/bonus/pack: 4行目: ステージ名'Twenty-five letters long.'が長すぎます"},
    };
    EXPECT_EQ(problemOf(good), "");
    for (const brokenCase& c : cases) EXPECT_EQ(problemOf(c.text), c.message) << c.what;
}

TEST(stagePackTest, commandLineNames) {
    // "main" is an alias for the id "text". Any other valid name is used as the id unchanged.
    EXPECT_EQ(stages::packIdFromName("main"), "text");
    EXPECT_EQ(stages::packIdFromName("text"), "text");
    EXPECT_EQ(stages::packIdFromName("bonus"), "bonus");
    EXPECT_EQ(stages::packIdFromName("my_pack-2"), "my_pack-2");
    // An empty name, "..", anything with a slash, a trailing blank and non-ASCII text are all
    // rejected. The id becomes part of a data/ path.
    for (const char* bad : {"", "..", "../text", "a/b", "bonus ", "おまけ"}) {
        EXPECT_THROW(stages::packIdFromName(bad), fatalError) << bad;
    }
}

TEST(stagePackTest, theMainGameIsTheFirstPackAsItAlwaysPlayed) {
    // The shipped pack file for the main game must agree with the built-in default that is used
    // when no pack file exists.
    const stages::pack shipped = stages::readPack(KOMOREBI_SOURCE_DIR, "text");
    const stages::pack builtIn = stages::mainPackDefault();
    EXPECT_EQ(shipped.name, builtIn.name);
    EXPECT_EQ(shipped.count, 9);
    EXPECT_EQ(shipped.secondForest, 4);
    EXPECT_EQ(builtIn.count, 9);
    EXPECT_EQ(builtIn.secondForest, 4);
    // usePack sets the current pack that count, last, mapPath, gimmickPath and forestOf read from.
    stages::usePack(shipped);
    EXPECT_EQ(stages::count(), 9);
    EXPECT_EQ(stages::last(), 8);
    EXPECT_EQ(stages::mapPath(8), "data/text/map_8");
    EXPECT_EQ(stages::gimmickPath(0), "data/text/gimmick_0");
    // Stages 4 to 8 in the second forest; anything else, even past the end, in the first.
    for (int stage = -1; stage <= 10; ++stage) {
        // With secondForest 4 and nine stages, only stages 4 to 8 are in the second forest. Stage
        // -1 and stages 9 and 10 fall back to the first.
        const bool second = stage >= 4 && stage <= 8;
        EXPECT_EQ(stages::forestOf(stage) == stages::forest::second, second) << stage;
    }
}

TEST(stagePackTest, theStageListFollowsTheChosenPack) {
    stages::usePack(stages::parsePack("bonus", "data/bonus/pack", "name,b\r\nstages,20\r\nsecondForest,10\r\n"));
    EXPECT_EQ(stages::current().id, "bonus");
    EXPECT_EQ(stages::count(), 20);
    EXPECT_EQ(stages::last(), 19);
    EXPECT_EQ(stages::mapPath(12), "data/bonus/map_12");
    EXPECT_EQ(stages::gimmickPath(19), "data/bonus/gimmick_19");
    EXPECT_EQ(stages::forestOf(9), stages::forest::first);
    EXPECT_EQ(stages::forestOf(10), stages::forest::second);
    EXPECT_EQ(stages::forestOf(19), stages::forest::second);
    // Stage 20 is one past the last stage, so it falls back to the first forest, like -1 does in
    // the main pack.
    EXPECT_EQ(stages::forestOf(20), stages::forest::first);
    // The current pack is shared state, so the main default is restored for the tests that follow.
    stages::usePack(stages::mainPackDefault());
    EXPECT_EQ(stages::mapPath(4), "data/text/map_4");
}

// Each stage's name in each edition, from 1 as the player counts; a pack
// without names shows the number alone, and English never shows kana.
TEST(stagePackTest, stageNamesInBothEditions) {
    const stages::pack named = stages::parsePack(
        "x", "p", "name,x\r\nstages,2\r\nsecondForest,2\r\nstageNames,\x82\xa0,\x82\xa2\r\nstageNamesEn,Ah,Ee\r\n");
    EXPECT_EQ(stageName(named, 0, language::japanese), "あ");
    EXPECT_EQ(stageName(named, 1, language::english), "Ee");
    // Indexes outside 0 to count-1 give an empty name, not an error.
    EXPECT_EQ(stageName(named, 2, language::english), "");
    EXPECT_EQ(stageName(named, -1, language::japanese), "");
    // The title counts stages from 1 and puts two blanks between the number and the name.
    EXPECT_EQ(stageTitle(named, 1, language::japanese), "ステージ 2  い");
    EXPECT_EQ(stageTitle(named, 0, language::english), "Stage 1  Ah");
    const stages::pack japaneseOnly =
        stages::parsePack("x", "p", "name,x\r\nstages,1\r\nsecondForest,1\r\nstageNames,\x82\xa0\r\n");
    // With no English names, the English title shows the number alone and does not use the
    // Japanese name.
    EXPECT_EQ(stageTitle(japaneseOnly, 0, language::english), "Stage 1");
    // The built-in main pack has no stage names, so its title is the number alone.
    EXPECT_EQ(stageTitle(stages::mainPackDefault(), 3, language::japanese), "ステージ 4");
}

// The shipped packs name every stage in both editions, each name different.
TEST(stagePackTest, theShippedPacksNameEveryStage) {
    for (const char* id : {"text", "bonus"}) {
        SCOPED_TRACE(id);
        const stages::pack shipped = stages::readPack(KOMOREBI_SOURCE_DIR, id);
        for (const language edition : {language::japanese, language::english}) {
            std::set<std::string> seen;
            for (int stage = 0; stage < shipped.count; ++stage) {
                const std::string name = stageName(shipped, stage, edition);
                EXPECT_FALSE(name.empty()) << stage;
                // set::insert returns false for a name already seen, so any repeated name within
                // one edition fails here.
                EXPECT_TRUE(seen.insert(name).second) << name;
            }
        }
    }
}

class stagePackFilesTest : public worldTest {};

// Stage files 0 and 1 are complete, and stage 2 has only its map.
TEST_F(stagePackFilesTest, aPackMustHoldEveryStageItPromises) {
    writeFile("data/bonus/pack", "name,b\r\nstages,3\r\nsecondForest,1\r\n");
    for (int n = 0; n < 2; ++n) {
        writeFile("data/bonus/map_" + std::to_string(n), "0\r\n");
        writeFile("data/bonus/gimmick_" + std::to_string(n), "");
    }
    writeFile("data/bonus/map_2", "0\r\n");  // its gimmick file is missing
    // The description itself is good; the pack is not.
    EXPECT_EQ(stages::readPack(".", "bonus").count, 3);
    try {
        stages::loadPack(".", "bonus");
        FAIL() << "a missing gimmick file was accepted";
    } catch (const fatalError& problem) {
        // The message gives the promised count and the first file that is missing.
        EXPECT_STREQ(problem.what(), "data/bonus/pack: stagesは3ですがdata/bonus/gimmick_2がありません");
    }
    writeFile("data/bonus/gimmick_2", "");
    EXPECT_EQ(stages::loadPack(".", "bonus").count, 3);
    std::filesystem::remove("data/bonus/map_0");
    // With map_0 also removed, map_0 is the file reported, though gimmick_2 now exists.
    // firstMissingStageFile returns the message as a string instead of throwing.
    EXPECT_EQ(stages::firstMissingStageFile(".", stages::readPack(".", "bonus")),
              "data/bonus/pack: stagesは3ですがdata/bonus/map_0がありません");
    EXPECT_THROW(stages::loadPack(".", "bonus"), fatalError);
}

TEST_F(stagePackFilesTest, aMissingDescriptionIsAnErrorExceptForTheMainGame) {
    try {
        // Only the bonus pack is asked for here. No pack files exist yet, so its description
        // cannot be read.
        stages::loadPack(".", "bonus");
        FAIL() << "a pack without its description was accepted";
    } catch (const fatalError& problem) {
        EXPECT_STREQ(problem.what(), "data/bonus/packが読み込めませんでした(no such file)");
    }
    // A data folder from before packs still plays the main game.
    EXPECT_EQ(stages::loadPack(".", "main").count, 9);
    // Once described, the main game is read from its description like any pack.
    writeFile("data/text/pack", "name,x\r\nstages,1\r\nsecondForest,1\r\n");
    writeFile("data/text/map_0", "0\r\n");
    writeFile("data/text/gimmick_0", "");
    // Once data/text/pack exists, its single stage replaces the built-in count of 9.
    EXPECT_EQ(stages::loadPack(".", "main").count, 1);
}

}  // namespace
}  // namespace komorebi::test
