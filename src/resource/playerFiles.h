// SPDX-License-Identifier: MIT
// What the game remembers of its player between launches: how far each pack
// of stages was played, and the settings. Both live in the user data folder;
// a store without a folder (the simulator, the tests unless told) keeps
// everything in memory and touches no file.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/text/language.h"

namespace komorebi {

// The main game's pack name in the progress file; other packs keep their own records.
inline constexpr const char* mainPack = "main";

// The name a pack's progress is kept under: "main" for the main game, else its folder.
std::string progressKeyOf(const std::string& packId);

struct packProgress {
    int reached = 0;     // the highest stage entered
    bool ended = false;  // the ending was reached
    bool operator==(const packProgress&) const = default;
};

class progressStore {
public:
    // folder empty: nothing is read or written.
    explicit progressStore(std::string folder = {});
    // Reads the file; a broken or unreadable one is set aside (or, when it
    // cannot be, left alone and never written) and nothing is remembered.
    // Stage numbers are not checked against any pack here: a file stays good
    // when a pack changes; see continueStage.
    void load();
    // Forgets every pack's progress (the file is removed; one a link names is emptied, the link kept).
    void forget();

    packProgress of(const std::string& pack) const;
    // The continue choice: a stage beyond the first was reached in the pack
    // continue plays (see continuePack).
    bool canContinue() const { return of(continuePack()).reached > 0; }
    // The pack continue plays: the one played last, or the main game when
    // nothing beyond the first stage was reached there.
    std::string continuePack() const;
    // The stage continue starts for a pack of `count` stages: the highest
    // reached, or the pack's last when the pack has fewer stages now.
    int continueStage(const std::string& pack, int count) const;
    // The main game's ending was reached (opens the bonus pack).
    bool mainGameCleared() const { return of(mainPack).ended; }
    // The pack played last (つづきから continues it); the main game until another is played.
    std::string lastPlayed() const { return lastPlayed_.empty() ? std::string(mainPack) : lastPlayed_; }
    void played(const std::string& pack);

    // Written at once when it raises what was kept, merged with what another
    // running game may have written meanwhile.
    void reachedStage(const std::string& pack, int stage);
    void reachedEnding(const std::string& pack);

    std::string path() const;

private:
    void save();
    std::string folder_;
    std::map<std::string, packProgress> packs_;
    std::string lastPlayed_;
};

struct playerSettings {
    int musicVolume = 100;  // percent
    int soundVolume = 100;  // percent
    bool muted = false;
    bool fullscreen = false;
    int windowWidth = 0;  // 0: scaled for the display
    int windowHeight = 0;
    std::optional<language> lang;  // unset: the locale decides
    bool operator==(const playerSettings&) const = default;
};

class settingsStore {
public:
    explicit settingsStore(std::string folder = {});
    void load();
    const playerSettings& get() const { return settings_; }
    // Written when different from what was kept: the settings changed here
    // over what is on disk then, so another running game's changes stay.
    void set(const playerSettings& settings);
    std::string path() const;

private:
    std::string folder_;
    playerSettings settings_;
};

// The stores the running game uses; null when none is installed (the simulator).
progressStore* progress();
settingsStore* settings();
void setPlayerStores(progressStore* progress, settingsStore* settings);  // non-owning

}  // namespace komorebi
