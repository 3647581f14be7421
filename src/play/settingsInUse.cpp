// SPDX-License-Identifier: MIT
#include "play/settingsInUse.h"

#include "platform/platformAccess.h"

namespace komorebi {

namespace {

// The settings when there is no settings file, kept for this run only.
playerSettings& session() {
    static playerSettings kept;
    return kept;
}

// --mute: silent for this launch, never written as the player's choice.
bool& mutedThisLaunch() {
    static bool kept = false;
    return kept;
}

// The stored choice, without the launch's mute.
playerSettings stored() { return settings() != nullptr ? settings()->get() : session(); }

languageListener& listener() {
    static languageListener kept;
    return kept;
}

}  // namespace

// The launch's mute is laid over the stored choice without writing it.
playerSettings settingsInUse() {
    playerSettings now = stored();
    if (mutedThisLaunch()) now.muted = true;
    return now;
}

void changeSettings(const playerSettings& asked) {
    // Taken before saving, so only what the change altered is applied.
    const playerSettings before = settingsInUse();
    playerSettings changed = asked;
    // Under --mute with a stored mute of false, a volume change asked with muted true still stores
    // false; asking for muted false ends the launch's mute.
    if (mutedThisLaunch()) {
        // Unmuting ends the launch's mute; any other change keeps the player's own mute as it was.
        if (asked.muted) changed.muted = stored().muted;
        else mutedThisLaunch() = false;
    }
    if (settings() != nullptr) settings()->set(changed);
    else session() = changed;
    // Read again so the comparisons see the launch's mute as it now stands.
    changed = settingsInUse();
    if (changed.musicVolume != before.musicVolume || changed.soundVolume != before.soundVolume ||
        changed.muted != before.muted)
        applySoundLevels(changed);
    if (changed.fullscreen != before.fullscreen || changed.scale != before.scale)
        plat().applyWindowChoice(windowChoice{changed.fullscreen, changed.windowWidth, changed.windowHeight, changed.scale});
    if (changed.pad != before.pad) plat().setPadBindings(changed.pad);
    // The listener is told only when one was set.
    if (changed.lang != before.lang && listener()) listener()(changed.lang);
}

void forgetSessionSettings() { session() = playerSettings{}; }

void muteThisLaunch() { mutedThisLaunch() = true; }

void applySoundLevels(const playerSettings& settings) {
    // Muting sends 0 for both levels and leaves the stored volumes untouched.
    plat().setSoundLevels(settings.muted ? 0 : settings.musicVolume, settings.muted ? 0 : settings.soundVolume);
}

void setLanguageListener(languageListener changed) { listener() = std::move(changed); }

}  // namespace komorebi
