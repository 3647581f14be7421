// SPDX-License-Identifier: MIT
#include "scene/title.h"

#include <span>
#include <string>
#include <vector>

#include "platform/input/keyNames.h"
#include "platform/platformAccess.h"
#include "platform/text/textCodec.h"
#include "resource/pictureList.h"
#include "play/settingsInUse.h"
#include "resource/playerFiles.h"

namespace komorebi {

namespace {
constexpr int confirmFrames = 60;

constexpr screenRect itemAt(float top) { return {250.0F, top, 400.0F, top + 50.0F}; }
}  // namespace

title::title(const dataEdition& edition, bool offerBonus) : offersBonus(offerBonus), shown(edition.which()), edition(edition) {
    plat().setPadMode(padMode::menu);
    focus.open(0);
    confirmDelay = confirmFrames;
    // The frame is loaded between the title and the buttons.
    const auto pictures = titlePictures();
    registerPictures(images, pictures.first(2), edition);
    selectFrame = ownedImage(plat().loadImage(picturePath(selectFramePicture())));
    registerPictures(images, pictures.subspan(2), edition);
    offersContinue = progress() != nullptr && progress()->canContinue();
    if (offersContinue) registerPictures(images, std::span(&continuePicture(), 1), edition);
    if (offersBonus) registerPictures(images, std::span(&bonusButtonPicture(), 1), edition);
    // Extra items share the room of the two, the title above untouched.
    if (offersContinue && offersBonus) {
        continueArea = itemAt(258.0F);
        startArea = itemAt(314.0F);
        bonusArea = itemAt(370.0F);
        endArea = itemAt(426.0F);
    } else if (offersContinue) {
        startArea = itemAt(325.0F);
        endArea = itemAt(385.0F);
    } else if (offersBonus) {
        startArea = itemAt(275.0F);
        bonusArea = itemAt(340.0F);
        endArea = itemAt(405.0F);
    }
}

title::~title() {
    releaseImages(images);
    selectFrame.reset();
}

void title::openOptions() {
    options = std::make_unique<optionsScreen>(shown);
    languageWhenOpened = settingsInUse().lang;
    hoverOptions = false;
}

void title::update() {
    music.start();
    if (options) {
        int stillCounter = 0;
        drawImage(images, "BgGraph", stillCounter, 320.0F, 240.0F, false);
        drawImage(images, "TitleGraph", stillCounter, 320.0F, 160.0F, false);
        if (options->update()) return;
        options.reset();
        // The click that closed the options is not a press on the title.
        latchMouseButtons(mouseLatch, plat().getMouseButtons());
        // A new language is seen in a title built anew.
        if (settingsInUse().lang != languageWhenOpened) request(sceneCode::title);
        focus.open(0);
        return;
    }
    if (!confirmed) {
        int x = 0;
        int y = 0;
        plat().getMousePosition(x, y);
        const auto px = static_cast<float>(x);
        const auto py = static_cast<float>(y);
        // The upper item wins where two could meet.
        hoverContinue = offersContinue && continueArea.contains(px, py);
        hoverStart = !hoverContinue && startArea.contains(px, py);
        hoverBonus = offersBonus && !hoverContinue && !hoverStart && bonusArea.contains(px, py);
        hoverEnd = !hoverContinue && !hoverStart && !hoverBonus && endArea.contains(px, py);
        hoverOptions = !hoverContinue && !hoverStart && !hoverBonus && !hoverEnd && optionsArea.contains(px, py);
        // The keys walk the same items, top to bottom.
        std::vector<bool*> items;
        if (offersContinue) items.push_back(&hoverContinue);
        items.push_back(&hoverStart);
        if (offersBonus) items.push_back(&hoverBonus);
        items.push_back(&hoverEnd);
        items.push_back(&hoverOptions);
        int hovered = -1;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (*items[i]) hovered = static_cast<int>(i);
        }
        focus.setCount(static_cast<int>(items.size()));
        focus.update(hovered, x, y);
        for (std::size_t i = 0; i < items.size(); ++i) *items[i] = static_cast<int>(i) == focus.focused();
        sounds.highlight(hoverContinue ? 0
                         : hoverStart  ? 1
                         : hoverBonus  ? 2
                         : hoverEnd    ? 3
                         : hoverOptions ? 4
                                        : menuSounds::noItem);
        if (focus.chosen()) {
            sounds.choose();
            if (hoverOptions) openOptions();
            else confirmed = true;
        }
    } else if (confirmDelay != 0) {
        --confirmDelay;
    } else if (hoverContinue) {
        request(sceneCode::continuePlay);
    } else if (hoverStart) {
        request(sceneCode::playThrough);
    } else if (hoverBonus) {
        request(sceneCode::bonusPlayThrough);
    } else if (hoverEnd) {
        request(sceneCode::quit);
    }

    // The stage select hangs on a key of its own, so the menu stays as it always was;
    // only a game that keeps the player's progress has one.
    if (!confirmed && progress() != nullptr) {
        // Pressed here: a key still held from the logo's skip does not count.
        const bool held = plat().keyDown(keys::letter('s')) != 0;
        const bool pressed = held && !selectKeyHeld;
        selectKeyHeld = held;
        if (pressed) {
            request(sceneCode::stageSelect);
            return;
        }
    }

    // The press chooses, as soon as the button goes down on an item (a button already down
    // when the title opens counts as pressed then); dragging onto an item with it down does not.
    const mouseEdges edges = latchMouseButtons(mouseLatch, plat().getMouseButtons());
    if (edges.pressed.left && (hoverContinue || hoverStart || hoverBonus || hoverEnd)) {
        if (!confirmed) sounds.choose();
        confirmed = true;
    }
    if (hoverOptions && !confirmed && edges.pressed.left) {
        sounds.choose();
        openOptions();
    }

    int stillCounter = 0;
    drawImage(images, "BgGraph", stillCounter, 320.0F, 240.0F, false);
    drawImage(images, "TitleGraph", stillCounter, 320.0F, 160.0F, false);
    const screenRect* framed = hoverContinue ? &continueArea
                          : hoverStart  ? &startArea
                          : hoverBonus  ? &bonusArea
                          : hoverEnd    ? &endArea
                                        : nullptr;
    if (framed != nullptr) {
        plat().drawStretched(static_cast<int>(framed->left), static_cast<int>(framed->top),
                             static_cast<int>(framed->right), static_cast<int>(framed->bottom), selectFrame.get(), 1);
    }
    // Each item's picture is centred on its frame.
    if (offersContinue)
        drawImage(images, "ContinueGraph", stillCounter, continueArea.centreX(), continueArea.centreY(), false);
    drawImage(images, "StartGraph", stillCounter, startArea.centreX(), startArea.centreY(), false);
    if (offersBonus) drawImage(images, "BonusGraph", stillCounter, bonusArea.centreX(), bonusArea.centreY(), false);
    drawImage(images, "EndGraph", stillCounter, endArea.centreX(), endArea.centreY(), false);
    if (progress() != nullptr) {
        const char* hint = shown == language::japanese ? "S: ステージをえらんで れんしゅう" : "S: choose a stage to practise";
        plat().drawText(14, 458, utf8ToCp932(hint), 0xFFFFFF, 0x000000);
    }
    if (hoverOptions) {
        plat().drawStretched(static_cast<int>(optionsArea.left), static_cast<int>(optionsArea.top),
                             static_cast<int>(optionsArea.right), static_cast<int>(optionsArea.bottom), selectFrame.get(), 1);
    }
    // Light on the dark earth, as the stage select's line beside it.
    plat().drawText(static_cast<int>(optionsArea.left) + 22, static_cast<int>(optionsArea.top) + 8,
                    utf8ToCp932(shown == language::japanese ? "せってい" : "Options"), 0xFFFFFF, 0x000000);
}

}  // namespace komorebi
