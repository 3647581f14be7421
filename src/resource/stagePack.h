// SPDX-License-Identifier: MIT
// A stage pack: a folder under data/ with map_N and gimmick_N and a short
// description file "pack" (CP932, CR LF, lines KEY,VALUE) that names it,
// says how many stages it has and where its second forest begins, and may
// give each stage's par. The main game is the pack in data/text.
#pragma once

#include <string>
#include <vector>

namespace komorebi::stages {

struct pack {
    std::string id = "text";  // its folder under data/
    std::string name;         // display name, UTF-8
    int count = 9;
    int secondForest = 4;  // first stage of the second forest; count when there is none
    std::string place;     // its folder when it is a player's own pack, not one under data/
    // Each stage's par: the fewest blocks known to clear it ("par,N,N,..."
    // with one count per stage); empty when the file gives none.
    std::vector<int> par;
    // Each stage's name in the two editions, UTF-8 ("stageNames,A,B,..." in
    // Japanese, "stageNamesEn,..." in English, one per stage); empty when
    // the file gives none.
    std::vector<std::string> names;
    std::vector<std::string> englishNames;

    std::string folder() const { return place.empty() ? "data/" + id : place; }
    bool isMain() const;
};

inline constexpr const char* mainPackId = "text";
inline constexpr const char* bonusPackId = "bonus";
inline constexpr const char* packFileName = "pack";
inline constexpr int maxStages = 999;

// A pack's name as the command line, its folder under data/ and the player's
// progress know it: 1 to maxPackNameLength letters (either case), digits,
// '_' and '-'. One rule for all three, so that every pack that can be played
// can be remembered.
inline constexpr std::size_t maxPackNameLength = 48;
bool validPackName(const std::string& name);

// The main game as data/text/pack describes it; what the game plays before
// any description is read.
pack mainPackDefault();

// The folder a command-line name means: "main" is the main game's "text";
// otherwise the name itself, which must be a validPackName. Throws fatalError
// for any other name (shown with its control characters escaped).
std::string packIdFromName(const std::string& name);

// Parses the text of a description file; path only names it in messages.
// Every problem is a fatalError naming the file and the line.
pack parsePack(const std::string& id, const std::string& path, const std::string& text);

// Reads data/<id>/pack under root. Reads the file directly, not through the
// platform, so that it can be read before the game starts and stays out of
// traces.
pack readPack(const std::string& root, const std::string& id);

// The message for the first map_N or gimmick_N (N below the count) that is
// not there at all; empty when none is missing.
std::string firstMissingStageFile(const std::string& root, const pack& described);

// The folders under root/data that hold a description file, the main
// game's first, then the others by name (whether or not their names are
// usable: a check reports those).
std::vector<std::string> packIdsIn(const std::string& root);

// The pack a command line names ("main", "text", "bonus", ...): readPack's,
// and for any pack but the main game, every stage file must be there. The
// main game may go without its description file (a data folder from before
// packs) and is then mainPackDefault(). A name not under data/ is looked for
// in playerPacks, the folder of the player's own packs (the editor saves
// there), when one is given.
pack loadPack(const std::string& root, const std::string& name, const std::string& playerPacks = "");

}  // namespace komorebi::stages
