#include "scene/tmLogo.h"

#include "app/input.h"
#include "platform/platformAccess.h"
#include "resource/dataNames.h"
#include "scene/title.h"

namespace komorebi {

namespace {
constexpr int wordFrames = 42;
constexpr int wordCells = 6;
constexpr int holdLength = 180;
}  // namespace

tmLogo::tmLogo() {
    registerImage(images, "BgGraph", names::logoGraphDir, names::logoWhiteBackground, 640, 480);
    registerImage(images, "BgLgGraph", names::logoGraphDir, names::logoPlate, 300, 170);
    wordKeys[0] = "TmLgGraph1";
    for (int i = 1; i <= 7; ++i) {
        wordKeys[static_cast<std::size_t>(i)] = "TmLgGraph" + intToText(i);
        registerImage(images, wordKeys[static_cast<std::size_t>(i)], names::logoGraphDir,
                      std::string(names::logoWordPrefix) + intToText(i) + ".png", 360, 120, wordFrames, wordCells);
    }
    logoSound = plat().loadSound(names::logoSoundPath);
    if (logoSound == -1)
        throw std::string("サウンド読み込みエラー：") + names::logoSoundPath + "が存在するかを確認してください";
    plat().playSound(logoSound, 1, 1);
}

tmLogo::~tmLogo() {
    releaseImages(images);
    plat().deleteAllSounds();
}

fwSequence* tmLogo::update() {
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
    if (holdFrames == holdLength) return new title();
    return this;
}

}  // namespace komorebi
