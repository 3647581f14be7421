// SPDX-License-Identifier: MIT
#include "resource/playerFiles.h"

#include <cstdio>
#include <filesystem>

#include "resource/keyedFile.h"
#include "resource/stageList.h"

namespace komorebi {

namespace {

constexpr const char* progressHeader = "komorebi-progress 1";
constexpr const char* settingsHeader = "komorebi-settings 1";
// A bonus pack's stages are its own; any sane count fits.
constexpr int packStageLimit = 999;
constexpr int windowLimit = 16384;

progressStore* currentProgress = nullptr;
settingsStore* currentSettings = nullptr;

std::string inFolder(const std::string& folder, const char* name) {
    if (folder.empty()) return {};
    return (std::filesystem::path(folder) / name).string();
}

bool validPackName(const std::string& name) {
    if (name.empty() || name.size() > 32) return false;
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    }
    return true;
}

}  // namespace

progressStore* progress() { return currentProgress; }
settingsStore* settings() { return currentSettings; }
void setPlayerStores(progressStore* progress, settingsStore* settings) {
    currentProgress = progress;
    currentSettings = settings;
}

progressStore::progressStore(std::string folder) : folder_(std::move(folder)) {}

std::string progressStore::path() const { return inFolder(folder_, "progress.txt"); }

// Lines are "PACK.reached N" and "PACK.ended 0|1".
void progressStore::load() {
    packs_.clear();
    if (folder_.empty()) return;
    const std::optional<keyedValues> values = readKeyedFile(path(), progressHeader);
    if (!values) return;
    std::map<std::string, packProgress> read;
    for (const auto& [key, value] : *values) {
        const std::size_t dot = key.rfind('.');
        const std::string pack = dot == std::string::npos ? std::string() : key.substr(0, dot);
        const std::string field = dot == std::string::npos ? key : key.substr(dot + 1);
        const int limit = pack == mainPack ? stages::mainPackDefault().count - 1 : packStageLimit;
        std::optional<int> number;
        if (field == "reached") number = numberIn(*values, key, 0, limit);
        if (field == "ended") number = numberIn(*values, key, 0, 1);
        if (!validPackName(pack) || !number) {
            setAsideFile(path(), "has a line that makes no sense (" + key + ")");
            return;
        }
        if (field == "reached") read[pack].reached = *number;
        else read[pack].ended = *number != 0;
    }
    packs_ = std::move(read);
}

void progressStore::forget() {
    packs_.clear();
    if (folder_.empty()) return;
    std::error_code error;
    std::filesystem::remove(path(), error);
    if (error) std::fprintf(stderr, "komorebi: cannot remove %s: %s\n", path().c_str(), error.message().c_str());
}

packProgress progressStore::of(const std::string& pack) const {
    const auto found = packs_.find(pack);
    return found == packs_.end() ? packProgress{} : found->second;
}

void progressStore::reachedStage(const std::string& pack, int stage) {
    packProgress& record = packs_[pack];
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

void progressStore::save() {
    if (folder_.empty()) return;
    keyedValues values;
    for (const auto& [pack, record] : packs_) {
        values[pack + ".reached"] = std::to_string(record.reached);
        values[pack + ".ended"] = record.ended ? "1" : "0";
    }
    writeKeyedFile(path(), progressHeader, values);
}

settingsStore::settingsStore(std::string folder) : folder_(std::move(folder)) {}

std::string settingsStore::path() const { return inFolder(folder_, "settings.txt"); }

void settingsStore::load() {
    settings_ = {};
    if (folder_.empty()) return;
    const std::optional<keyedValues> values = readKeyedFile(path(), settingsHeader);
    if (!values) return;
    playerSettings read;
    const auto music = numberIn(*values, "music", 0, 100);
    const auto sound = numberIn(*values, "sound", 0, 100);
    const auto muted = numberIn(*values, "mute", 0, 1);
    const auto fullscreen = numberIn(*values, "fullscreen", 0, 1);
    const auto width = numberIn(*values, "window-width", 0, windowLimit);
    const auto height = numberIn(*values, "window-height", 0, windowLimit);
    std::optional<language> lang;
    bool langOk = true;
    if (const auto found = values->find("lang"); found != values->end()) {
        lang = parseLanguage(found->second);
        langOk = lang.has_value();
    }
    std::size_t known = 6 + (values->count("lang") != 0 ? 1U : 0U);
    if (!music || !sound || !muted || !fullscreen || !width || !height || !langOk || values->size() != known) {
        setAsideFile(path(), "has a missing, unknown or out-of-range setting");
        return;
    }
    read.musicVolume = *music;
    read.soundVolume = *sound;
    read.muted = *muted != 0;
    read.fullscreen = *fullscreen != 0;
    read.windowWidth = *width;
    read.windowHeight = *height;
    read.lang = lang;
    settings_ = read;
}

void settingsStore::set(const playerSettings& settings) {
    if (settings == settings_) return;
    settings_ = settings;
    if (folder_.empty()) return;
    keyedValues values;
    values["music"] = std::to_string(settings.musicVolume);
    values["sound"] = std::to_string(settings.soundVolume);
    values["mute"] = settings.muted ? "1" : "0";
    values["fullscreen"] = settings.fullscreen ? "1" : "0";
    values["window-width"] = std::to_string(settings.windowWidth);
    values["window-height"] = std::to_string(settings.windowHeight);
    if (settings.lang) values["lang"] = std::string(languageName(*settings.lang));
    writeKeyedFile(path(), settingsHeader, values);
}

}  // namespace komorebi
