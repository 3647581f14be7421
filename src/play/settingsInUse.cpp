// SPDX-License-Identifier: MIT
#include "play/settingsInUse.h"

#include "platform/platformAccess.h"

namespace komorebi {

namespace {

playerSettings& session() {
    static playerSettings kept;
    return kept;
}

languageListener& listener() {
    static languageListener kept;
    return kept;
}

}  // namespace

playerSettings settingsInUse() { return settings() != nullptr ? settings()->get() : session(); }

void changeSettings(const playerSettings& changed) {
    const playerSettings before = settingsInUse();
    if (settings() != nullptr) settings()->set(changed);
    else session() = changed;
    if (changed.musicVolume != before.musicVolume || changed.soundVolume != before.soundVolume ||
        changed.muted != before.muted)
        applySoundLevels(changed);
    if (changed.fullscreen != before.fullscreen || changed.scale != before.scale)
        plat().applyWindowChoice(windowChoice{changed.fullscreen, changed.windowWidth, changed.windowHeight, changed.scale});
    if (changed.pad != before.pad) plat().setPadBindings(changed.pad);
    if (changed.lang != before.lang && listener()) listener()(changed.lang);
}

void forgetSessionSettings() { session() = playerSettings{}; }

void applySoundLevels(const playerSettings& settings) {
    plat().setSoundLevels(settings.muted ? 0 : settings.musicVolume, settings.muted ? 0 : settings.soundVolume);
}

void setLanguageListener(languageListener changed) { listener() = std::move(changed); }

}  // namespace komorebi
