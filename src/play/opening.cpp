// SPDX-License-Identifier: MIT
#include "play/opening.h"

#include "game/animation.h"
#include "game/player.h"
#include "platform/input/keyNames.h"
#include "platform/platformAccess.h"
#include "platform/text/textCodec.h"
#include "resource/dataNames.h"
#include "resource/playerFiles.h"
#include "resource/stageList.h"
#include "view/background.h"
#include "view/stageView.h"

namespace komorebi {

namespace {

constexpr int typeInterval = 20;
// The first screen of the stage, which never scrolls here.
constexpr int shownColumns = 21;

std::string offerLine(language which) {
    return which == language::english ? "Click: read the story      Enter or Esc: skip it"
                                      : utf8ToCp932("クリック：おはなしを読む　　Enter／Esc：とばす");
}

}  // namespace

opening::opening(playContext* context)
    : reader(std::make_unique<recordFile>()), context(context), textColour(plat().colourFromRgb(0, 0, 0)) {}

opening::~opening() {
    reader.reset();
    // A play-through started at a stage never shows the opening: its empty
    // box is handed back all the same, as it always was.
    if (!messageBox) plat().deleteImage(-1);
    messageBox.reset();
}

int opening::charBytes() const { return context->edition.which() == language::japanese ? 2 : 1; }

void opening::enter() {
    grid = context->grid;
    mouseLatch = context->mouseLatch;
    images = context->images;
    heroine = context->heroine;
    scenery = context->scenery;
    heroine->placeOnSign(0, grid);
    heroine->animCounter = 0;
    heroine->animDone = false;
    messageBox = ownedImage(plat().loadImage(std::string(names::commonEtcDir) + "/" + names::messageBoxFile));
    reader->open("r", context->edition.path(std::string(names::textDir) + "/" + names::openingFile));
    atEnd = reader->readLine(line);
    // Whoever has played past the first stage of the main game has had the story told once.
    skipKeysHeld = true;
    offering = stages::current().isMain() && progress() != nullptr && progress()->of(mainPack).reached > 0;
}

bool opening::skipAsked() {
    const bool down = plat().keyDown(keys::escape) != 0 || plat().keyDown(keys::enter) != 0;
    const bool pressed = down && !skipKeysHeld;
    skipKeysHeld = down;
    return pressed;
}

int opening::update() {
    if (skipAsked()) nextCode = codeGameMain;
    if (offering) {
        released = pollMouseReleases(*mouseLatch);
        if (released.left) offering = false;
    } else {
        type();
        handleClick();
    }
    draw();
    return nextCode;
}

void opening::type() {
    if (pageComplete) return;
    --typeCountdown;
    if (typeCountdown > 0) return;
    ++shownChars;
    typeCountdown = typeInterval;
    if (shownChars == pageLength()) pageComplete = true;
}

void opening::handleClick() {
    released = pollMouseReleases(*mouseLatch);
    if (!released.left) return;
    if (!pageComplete) {
        shownChars = pageLength();
        pageComplete = true;
        typeCountdown = typeInterval;
    } else if (atEnd) {
        nextCode = codeGameMain;
    } else {
        line.clear();
        atEnd = reader->readLine(line);
        shownChars = 0;
        if (!atEnd) pageComplete = false;
    }
}

void opening::draw() {
    scenery->draw();
    // Only the terrain and the signs: the gimmicks are not drawn behind the story.
    drawTerrain(*images, grid, 0, shownColumns, 0);
    // Her counter is never restarted here: she stands once and holds the last cell.
    static_cast<void>(advanceAnimation(heroine->animCounter, heroAnimLength(heroAnim::stand)));
    drawImageFrame(*images, heroAnimKey(heroAnim::stand), heroine->animCounter, heroine->x, heroine->y, heroine->faceLeft);
    plat().drawImage(static_cast<int>(boxLeft), static_cast<int>(boxTop), messageBox.get(), 0);
    if (offering) {
        plat().drawText(static_cast<int>(boxLeft) + 5, static_cast<int>(boxTop) + 5, offerLine(context->edition.which()),
                        textColour, 0);
        return;
    }
    const std::size_t shownBytes = static_cast<std::size_t>(charBytes()) * static_cast<std::size_t>(shownChars);
    plat().drawText(static_cast<int>(boxLeft) + 5, static_cast<int>(boxTop) + 5, line.substr(0, shownBytes), textColour,
                    0);
}

}  // namespace komorebi
