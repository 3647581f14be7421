// SPDX-License-Identifier: MIT
#include "resource/stagePack.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "platform/fatalError.h"
#include "platform/files/fileCheck.h"
#include "platform/text/textCodec.h"
#include "resource/dataNames.h"
#include "resource/intToText.h"
#include "resource/keyValueText.h"

namespace komorebi::stages {

namespace {

namespace fs = std::filesystem;

// Size limit handed to readCheckedFile, both for packs under data/ and for a player's own pack.
constexpr std::size_t maxPackFileBytes = 4096;

// Whole decimal numbers only: "9 " or "0x9" is a typing mistake, not a count.
bool parseCount(const std::string& text, int& value) {
    // At most three digits, so stoi cannot overflow and no count exceeds 999 (maxStages). Leading
    // zeros pass: "007" is 7. An empty string fails.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoi(text);
    return true;
}

// Message prefix "PATH: N行目: ", naming the file and the line.
std::string at(const std::string& path, int line) { return path + ": " + intToText(line) + "行目: "; }

// A stage name is shown on one line beside its number: short, and never a comma.
constexpr std::size_t maxNameChars = 24;

// The loop runs while from <= size, so each comma-separated item is visited, including one after a
// trailing comma. Example: "A,B," yields "A", "B", then an empty item, which throws. An empty
// value throws too. After the last item, next is size and from becomes size + 1, which ends the
// loop.
std::vector<std::string> splitNames(const std::string& value, bool english, const std::string& where) {
    std::vector<std::string> result;
    std::size_t from = 0;
    while (from <= value.size()) {
        const std::size_t next = std::min(value.find(',', from), value.size());
        const std::string item = value.substr(from, next - from);
        if (item.empty()) throw fatalError(where + "空のステージ名があります");
        // The English edition draws single-byte letters only.
        if (english && !std::all_of(item.begin(), item.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
            throw fatalError(where + "英語のステージ名'" + escapedText(cp932ToUtf8(item)) + "'に英数字以外の文字があります");
        std::string name = cp932ToUtf8(item);
        // Length is counted in CP932 bytes after converting back: 24 for English, 48 for Japanese
        // (24 double-byte characters).
        if (utf8ToCp932(name).size() > maxNameChars * (english ? 1 : 2))
            throw fatalError(where + "ステージ名'" + name + "'が長すぎます");
        result.push_back(std::move(name));
        from = next + 1;
    }
    return result;
}

}  // namespace

bool pack::isMain() const { return id == mainPackId; }

pack mainPackDefault() {
    pack main;
    main.id = mainPackId;
    main.name = "すすめ！コモレビ";
    main.count = 9;
    main.secondForest = 4;
    return main;
}

bool validPackName(const std::string& name) {
    return !name.empty() && name.size() <= maxPackNameLength &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") ==
               std::string::npos;
}

std::string packIdFromName(const std::string& name) {
    if (name == "main") return mainPackId;
    if (!validPackName(name))
        throw fatalError("ステージパック名'" + escapedText(name) + "'は使えません(英数字、_、-のみ、" +
                         intToText(static_cast<int>(maxPackNameLength)) + "文字まで)");
    return name;
}

// Each key is accepted at most once, and every value is checked as it is read. The checks that
// compare counts run after the loop, because stages may come after par or the name lists. Their
// line numbers are kept so those messages point at the offending line.
pack parsePack(const std::string& id, const std::string& path, const std::string& text) {
    pack result;
    result.id = id;
    std::set<std::string> seen;
    int parLine = 0;
    int namesLine = 0;
    int englishNamesLine = 0;
    for (const keyValueLine& entry : readKeyValueLines(text, dataFileStyle)) {
        const int line = entry.number;
        // As in every data text: an empty line is a mistake, not a separator.
        if (entry.text.empty()) throw fatalError(at(path, line) + "空の行です");
        if (!entry.separated) throw fatalError(at(path, line) + "「キー,値」の形ではありません");
        const std::string& key = entry.key;
        const std::string& value = entry.value;
        if (!seen.insert(key).second) throw fatalError(at(path, line) + key + "が二度書かれています");
        if (key == "name") {
            if (value.empty()) throw fatalError(at(path, line) + "nameが空です");
            result.name = cp932ToUtf8(value);
        } else if (key == "stages" || key == "secondForest") {
            int number = 0;
            if (!parseCount(value, number))
                throw fatalError(at(path, line) + key + "の値'" + value + "'が0以上の整数ではありません");
            (key == "stages" ? result.count : result.secondForest) = number;
        } else if (key == "par") {
            // Splits the same way as splitNames, so "par,3,,4" or a trailing comma gives an empty
            // item, which parseCount rejects.
            std::size_t from = 0;
            while (from <= value.size()) {
                const std::size_t next = std::min(value.find(',', from), value.size());
                const std::string item = value.substr(from, next - from);
                int number = 0;
                if (!parseCount(item, number))
                    throw fatalError(at(path, line) + "parの値'" + item + "'が0以上の整数ではありません");
                result.par.push_back(number);
                from = next + 1;
            }
            parLine = line;
        } else if (key == "stageNames") {
            result.names = splitNames(value, false, at(path, line));
            namesLine = line;
        } else if (key == "stageNamesEn") {
            result.englishNames = splitNames(value, true, at(path, line));
            englishNamesLine = line;
        } else {
            throw fatalError(at(path, line) + "知らないキー'" + key + "'です");
        }
    }
    // Only these three keys are required; par and both name lists may be left out.
    for (const char* key : {"name", "stages", "secondForest"}) {
        if (seen.count(key) == 0) throw fatalError(path + ": " + key + "の行がありません");
    }
    // Stages 0 is rejected here, even though parseCount allows it.
    if (result.count < 1 || result.count > maxStages)
        throw fatalError(path + ": stagesは1から" + intToText(maxStages) + "までです(" + intToText(result.count) + ")");
    // A par line of 8 counts with stages 9 throws. A par line that was never given (parLine 0) is
    // not checked.
    if (parLine > 0 && static_cast<int>(result.par.size()) != result.count)
        throw fatalError(at(path, parLine) + "parの数(" + intToText(static_cast<int>(result.par.size())) +
                         ")がステージ数(" + intToText(result.count) + ")と違います");
    // The same count check, applied to the Japanese and the English names in turn.
    for (const auto& [names, namesAt] : {std::pair{&result.names, namesLine}, {&result.englishNames, englishNamesLine}}) {
        if (namesAt > 0 && static_cast<int>(names->size()) != result.count)
            throw fatalError(at(path, namesAt) + "ステージ名の数(" + intToText(static_cast<int>(names->size())) +
                             ")がステージ数(" + intToText(result.count) + ")と違います");
    }
    // Equal to count is allowed, and means no stage is in the second forest. Zero puts every stage
    // there, going by forestOf.
    if (result.secondForest > result.count)
        throw fatalError(path + ": secondForest(" + intToText(result.secondForest) + ")がステージ数(" +
                         intToText(result.count) + ")を超えています");
    return result;
}

pack readPack(const std::string& root, const std::string& id) {
    // Relative path, used in messages so that they do not contain root.
    const std::string rel = "data/" + id + "/" + packFileName;
    // Checked as every data file is: a FIFO, a device or a huge file is refused at once, unread.
    std::string text;
    std::string problem;
    if (!readCheckedFile((fs::path(root) / rel).string(), maxPackFileBytes, text, problem))
        throw fatalError(rel + "が読み込めませんでした(" + problem + ")");
    return parsePack(id, rel, text);
}

// For each stage number, map_N is checked before gimmick_N. symlink_status makes a dangling
// symlink count as present. When folder() is absolute, as a player pack's may be, fs::path's /
// returns it unchanged, ignoring root.
std::string firstMissingStageFile(const std::string& root, const pack& described) {
    for (int n = 0; n < described.count; ++n) {
        for (const char* prefix : {names::stageFilePrefix, names::gimmickFilePrefix}) {
            const std::string stageFile = described.folder() + "/" + prefix + intToText(n);
            std::error_code error;
            if (!fs::exists(fs::symlink_status(fs::path(root) / stageFile, error)))
                return described.folder() + "/" + packFileName + ": stagesは" + intToText(described.count) + "ですが" +
                       stageFile + "がありません";
        }
    }
    return "";
}

std::vector<std::string> packIdsIn(const std::string& root) {
    std::vector<std::string> ids;
    std::error_code error;
    // An iteration error silently ends the scan with the ids found so far.
    for (auto it = fs::directory_iterator(fs::path(root) / "data", error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        std::error_code ignored;
        const std::string id = it->path().filename().string();
        if (id != mainPackId && it->is_directory(ignored) && fs::exists(it->path() / packFileName, ignored))
            ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    // The main id goes first whether or not data/text exists, so the result is never empty.
    ids.insert(ids.begin(), mainPackId);
    return ids;
}

// "main" becomes the main id. The main game is read, or defaulted when it has no description file,
// with no stage-file check. Any other pack comes from data/ when data/<id>/pack exists there,
// otherwise from playerPacks. Either way, all its stage files must be present.
pack loadPack(const std::string& root, const std::string& name, const std::string& playerPacks) {
    const std::string id = packIdFromName(name);
    std::error_code error;
    // An error from exists counts as not described.
    const bool described = fs::exists(fs::path(root) / "data" / id / packFileName, error);
    if (id == mainPackId) return described ? readPack(root, id) : mainPackDefault();
    // A folder under data/ wins over a player's pack with the same id.
    if (!described && !playerPacks.empty() && fs::exists(fs::path(playerPacks) / id / packFileName, error)) {
        const std::string folder = (fs::path(playerPacks) / id).string();
        const std::string path = folder + "/" + packFileName;
        std::string text;
        std::string problem;
        if (!readCheckedFile(path, maxPackFileBytes, text, problem)) throw fatalError(path + ": " + problem);
        pack own = parsePack(id, path, text);
        // Set so that folder(), and with it mapPath and gimmickPath, point at the player's folder.
        own.place = folder;
        if (const std::string missing = firstMissingStageFile(root, own); !missing.empty()) throw fatalError(missing);
        return own;
    }
    // Another pack that promises stages it does not hold would end the game
    // halfway; the main game's files are checked one by one as they always were.
    pack chosen = readPack(root, id);
    if (const std::string missing = firstMissingStageFile(root, chosen); !missing.empty()) throw fatalError(missing);
    return chosen;
}

}  // namespace komorebi::stages
