// SPDX-License-Identifier: MIT
#include "play/screenMusic.h"

#include "platform/platformAccess.h"

namespace komorebi {

namespace {
// As the stage music: under the sound cues' loudest.
constexpr int screenMusicVolume = 50;
}  // namespace

void screenMusic::start() {
    if (playing_) return;
    if (!loaded_) {
        loaded_ = true;
        sound_ = ownedSound(plat().loadSound(path_));
        if (sound_.get() != -1) plat().setSoundVolume(screenMusicVolume, sound_.get());
    }
    if (sound_.get() == -1) return;
    plat().playSound(sound_.get(), soundMode::loop, true);
    playing_ = true;
}

void screenMusic::stop() {
    if (!playing_) return;
    plat().stopSound(sound_.get());
    playing_ = false;
}

}  // namespace komorebi
