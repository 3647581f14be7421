// SPDX-License-Identifier: MIT
#include "resource/playerFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "resource/keyedFile.h"
#include "resource/stageList.h"

namespace komorebi {

namespace {

// The first line of each file; a file whose first line differs does not read as one and is set
// aside by the keyed-file reader.
constexpr const char* progressHeader = "komorebi-progress 1";
constexpr const char* settingsHeader = "komorebi-settings 1";
constexpr int windowLimit = 16384;
// Has no dot, so progressIn tests for it before splitting keys at a dot.
constexpr const char* lastPlayedKey = "last";

// Not owned; null until setPlayerStores installs them, and progress() and settings() return
// whatever was installed last.
progressStore* currentProgress = nullptr;
settingsStore* currentSettings = nullptr;

// An empty folder gives an empty path; each store method that touches files returns first when its
// folder is empty.
std::string inFolder(const std::string& folder, const char* name) {
    if (folder.empty()) return {};
    return (std::filesystem::path(folder) / name).string();
}

// The progress in values, or nothing with the reason in why. Stage numbers
// are only bounded by what any pack may hold.
std::optional<std::map<std::string, packProgress>> progressIn(const keyedValues& values, std::string& why) {
    std::map<std::string, packProgress> read;
    for (const auto& [key, value] : values) {
        if (key == lastPlayedKey) {
            if (stages::validPackName(value)) continue;
            why = "names no pack as the last played";
            return std::nullopt;
        }
        // Split at the last dot: "main.reached" gives pack "main" and field "reached". Any field
        // but reached or ended leaves number empty, so "main.score 3" rejects the whole file.
        const std::size_t dot = key.rfind('.');
        const std::string pack = dot == std::string::npos ? std::string() : key.substr(0, dot);
        const std::string field = dot == std::string::npos ? key : key.substr(dot + 1);
        std::optional<int> number;
        if (field == "reached") number = numberIn(values, key, 0, stages::maxStages - 1);
        if (field == "ended") number = numberIn(values, key, 0, 1);
        if (!stages::validPackName(pack) || !number) {
            why = "has a line that makes no sense (";
            why.append(key).append(")");
            return std::nullopt;
        }
        if (field == "reached") read[pack].reached = *number;
        else read[pack].ended = *number != 0;
    }
    return read;
}

// Adapter to keyedCheck: why stays empty when progressIn succeeds, and empty means nothing is
// wrong.
std::string progressProblem(const keyedValues& values) {
    std::string why;
    progressIn(values, why);
    return why;
}

std::optional<playerSettings> settingsIn(const keyedValues& values) {
    const auto music = numberIn(values, "music", 0, 100);
    const auto sound = numberIn(values, "sound", 0, 100);
    const auto muted = numberIn(values, "mute", 0, 1);
    const auto fullscreen = numberIn(values, "fullscreen", 0, 1);
    const auto width = numberIn(values, "window-width", 0, windowLimit);
    const auto height = numberIn(values, "window-height", 0, windowLimit);
    std::optional<language> lang;
    bool langOk = true;
    if (const auto found = values.find("lang"); found != values.end()) {
        lang = parseLanguage(found->second);
        langOk = lang.has_value();
    }
    // Exactly the six required keys, plus lang when present: a file with those six and one more
    // key has 7 against 6 and is rejected, as is one missing any of the six.
    const std::size_t known = 6 + (values.count("lang") != 0 ? 1U : 0U);
    if (!music || !sound || !muted || !fullscreen || !width || !height || !langOk || values.size() != known)
        return std::nullopt;
    playerSettings read;
    read.musicVolume = *music;
    read.soundVolume = *sound;
    read.muted = *muted != 0;
    read.fullscreen = *fullscreen != 0;
    read.windowWidth = *width;
    read.windowHeight = *height;
    read.lang = lang;
    return read;
}

std::string settingsProblem(const keyedValues& values) {
    return settingsIn(values) ? "" : "has a missing, unknown or out-of-range setting";
}

std::string flag(bool on) { return std::string(1, on ? '1' : '0'); }

// The inverse of settingsIn: the six numbers always, lang only when set, so settingsIn reads this
// back unchanged.
keyedValues settingsValues(const playerSettings& settings) {
    keyedValues values;
    values["music"] = std::to_string(settings.musicVolume);
    values["sound"] = std::to_string(settings.soundVolume);
    values["mute"] = flag(settings.muted);
    values["fullscreen"] = flag(settings.fullscreen);
    values["window-width"] = std::to_string(settings.windowWidth);
    values["window-height"] = std::to_string(settings.windowHeight);
    if (settings.lang) values["lang"] = std::string(languageName(*settings.lang));
    return values;
}

}  // namespace

progressStore* progress() { return currentProgress; }
settingsStore* settings() { return currentSettings; }
void setPlayerStores(progressStore* progress, settingsStore* settings) {
    currentProgress = progress;
    currentSettings = settings;
}

progressStore::progressStore(std::string folder) : folder_(std::move(folder)) {}

std::string progressKeyOf(const std::string& packId) {
    // The main pack's progress is kept under mainPack, not its id; every other pack under its own
    // id.
    return packId == stages::mainPackId ? std::string(mainPack) : packId;
}

std::string progressStore::path() const { return inFolder(folder_, "progress.txt"); }

// Lines are "PACK.reached N" and "PACK.ended 0|1".
void progressStore::load() {
    // Cleared first, so a missing, set-aside or left-alone file starts with no progress.
    packs_.clear();
    if (folder_.empty()) return;
    const keyedFileRead file = readCheckedKeyedFile(path(), progressHeader, progressProblem);
    std::string why;
    if (file.values) packs_ = progressIn(*file.values, why).value_or(std::map<std::string, packProgress>{});
    lastPlayed_.clear();
    // A last-played pack is only kept when some pack's progress was read with it.
    if (file.values && !packs_.empty()) {
        if (const auto found = file.values->find(lastPlayedKey); found != file.values->end()) lastPlayed_ = found->second;
    }
}

void progressStore::forget() {
    packs_.clear();
    lastPlayed_.clear();
    if (folder_.empty()) return;
    std::error_code error;
    // A link (into a dotfiles folder) stays: the file it names is emptied of progress instead.
    if (std::filesystem::is_symlink(path(), error)) {
        // With no values, only the header line is left in the linked file.
        writeKeyedFile(path(), progressHeader, {});
        return;
    }
    // remove reports no error for a file already gone, so a missing file is said nothing of.
    std::filesystem::remove(path(), error);
    if (error) std::fprintf(stderr, "komorebi: cannot remove %s: %s\n", path().c_str(), error.message().c_str());
}

packProgress progressStore::of(const std::string& pack) const {
    const auto found = packs_.find(pack);
    return found == packs_.end() ? packProgress{} : found->second;
}

// Last played "bonus" with reached 0 continues the main pack, with reached 3 continues bonus; no
// pack played last also gives the main pack.
std::string progressStore::continuePack() const {
    return of(lastPlayed()).reached > 0 ? lastPlayed() : std::string(mainPack);
}

int progressStore::continueStage(const std::string& pack, int count) const {
    // Clamps into the pack's stage range: reached 12 with count 10 gives 9, and a count of 0 gives
    // 0.
    return std::clamp(of(pack).reached, 0, std::max(count - 1, 0));
}

void progressStore::reachedStage(const std::string& pack, int stage) {
    packProgress& record = packs_[pack];
    // Progress only rises, and the file is written only on a real change.
    if (stage <= record.reached) return;
    record.reached = stage;
    save();
}

void progressStore::reachedEnding(const std::string& pack) {
    packProgress& record = packs_[pack];
    if (record.ended) return;
    record.ended = true;
    save();
}

void progressStore::played(const std::string& pack) {
    if (pack == lastPlayed()) return;
    lastPlayed_ = pack;
    save();
}

void progressStore::save() {
    // Each save rewrites the whole file from packs_ after merging what is on disk, under the
    // folder lock updateKeyedFile takes.
    if (folder_.empty()) return;
    updateKeyedFile(path(), progressHeader, progressProblem, [this](const std::optional<keyedValues>& onDisk) {
        // Another running game may have got further meanwhile: progress only rises.
        std::string why;
        if (onDisk) {
            // With main.reached 3 here and 5 on disk, 5 is written; a pack only on disk comes in
            // whole.
            for (const auto& [pack, record] : progressIn(*onDisk, why).value_or(std::map<std::string, packProgress>{})) {
                // The merge also updates packs_, so this game holds the other's progress from now
                // on.
                packProgress& mine = packs_[pack];
                mine.reached = std::max(mine.reached, record.reached);
                mine.ended = mine.ended || record.ended;
            }
        }
        keyedValues values;
        for (const auto& [pack, record] : packs_) {
            values[pack + ".reached"] = std::to_string(record.reached);
            values[pack + ".ended"] = flag(record.ended);
        }
        // The pack played last is this game's: it is the one being played now.
        if (!lastPlayed_.empty()) values[lastPlayedKey] = lastPlayed_;
        return values;
    });
}

settingsStore::settingsStore(std::string folder) : folder_(std::move(folder)) {}

std::string settingsStore::path() const { return inFolder(folder_, "settings.txt"); }

void settingsStore::load() {
    settings_ = {};
    if (folder_.empty()) return;
    const keyedFileRead file = readCheckedKeyedFile(path(), settingsHeader, settingsProblem);
    if (file.values) settings_ = settingsIn(*file.values).value_or(playerSettings{});
}

void settingsStore::set(const playerSettings& settings) {
    if (settings == settings_) return;
    // What this game held, so the merge below can tell which fields this game changed.
    const playerSettings before = settings_;
    settings_ = settings;
    if (folder_.empty()) return;
    updateKeyedFile(path(), settingsHeader, settingsProblem, [&](const std::optional<keyedValues>& onDisk) {
        // What changed here goes over what is on disk now; the rest is as another running game left it.
        const std::optional<playerSettings> there = onDisk ? settingsIn(*onDisk) : std::nullopt;
        // A file that is missing or was set aside is replaced with all of this game's settings.
        if (!there) return settingsValues(settings);
        playerSettings merged = *there;
        // This game moved music from 50 to 70 while another wrote sound 20: the file gets music 70
        // and sound 20, and settings_ here keeps its own sound.
        if (settings.musicVolume != before.musicVolume) merged.musicVolume = settings.musicVolume;
        if (settings.soundVolume != before.soundVolume) merged.soundVolume = settings.soundVolume;
        if (settings.muted != before.muted) merged.muted = settings.muted;
        if (settings.fullscreen != before.fullscreen) merged.fullscreen = settings.fullscreen;
        // Width and height go together, so a window size is never half one game's and half the
        // other's.
        if (settings.windowWidth != before.windowWidth || settings.windowHeight != before.windowHeight) {
            merged.windowWidth = settings.windowWidth;
            merged.windowHeight = settings.windowHeight;
        }
        if (settings.lang != before.lang) merged.lang = settings.lang;
        return settingsValues(merged);
    });
}

}  // namespace komorebi
