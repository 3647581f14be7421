// SPDX-License-Identifier: MIT
#include "scene/tmLogo.h"

#include "platform/fatalError.h"
#include "platform/platformAccess.h"
#include "resource/dataNames.h"
#include "resource/intToText.h"
#include "resource/pictureList.h"

namespace komorebi {

namespace {
constexpr int holdLength = 180;
}  // namespace

tmLogo::tmLogo() {
    registerPictures(images, logoPictures());
    // The first two slots both write the first word.
    wordKeys[0] = "TmLgGraph1";
    for (int i = 1; i <= 7; ++i) wordKeys[static_cast<std::size_t>(i)] = "TmLgGraph" + intToText(i);
    logoSound = ownedSound(plat().loadSound(names::logoSoundPath));
    if (!logoSound)
        throw fatalError(std::string("サウンド読み込みエラー：") + names::logoSoundPath + "が存在するかを確認してください");
    plat().playSound(logoSound.get(), soundMode::once, true);
}

tmLogo::~tmLogo() {
    releaseImages(images);
    // Every sound goes at once, the logo's among them.
    plat().deleteAllSounds();
    logoSound.release();
}

void tmLogo::update() {
    int still = 0;
    drawImage(images, "BgGraph", still, 320.0F, 240.0F, false);
    drawImage(images, "BgLgGraph", still, 320.0F, 240.0F, false);
    bool lastDone = false;
    for (int i = 0; i < shownWords; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        lastDone = drawImage(images, wordKeys[slot], wordCounters[slot], static_cast<float>(wordX[slot]),
                             static_cast<float>(wordY[slot]), false);
    }
    if (lastDone) {
        if (shownWords < 8) ++shownWords;
        else ++holdFrames;
    }
    // A key or a click goes straight to the title.
    if (holdFrames == holdLength || plat().hostKeyPressed(hostKey::skip)) request(sceneCode::title);
}

}  // namespace komorebi
