// SPDX-License-Identifier: MIT
#include "scene/ending.h"

#include <array>
#include <string>

#include "platform/platformAccess.h"
#include "platform/text/textCodec.h"
#include "resource/dataNames.h"
#include "resource/pictureList.h"

namespace komorebi {

// Drawn as written, two leading spaces included: the first two names stand under the programming
// heading, the third under the pictures heading.
const char* const creditNames[3] = {"  森川 ひなた", "  木下 あおい", "  葉山 ことり"};
const char* const englishCreditNames[3] = {"  Hinata Morikawa", "  Aoi Kinoshita", "  Kotori Hayama"};

namespace {

// A story line ending in walkMarker sends the next click to the walk; one ending in creditsMarker,
// read when the walk ends, later sends a click to the credits.
constexpr char walkMarker = '1';
constexpr char creditsMarker = '2';
constexpr float arrivalX = 400.0F;
// Scrolling stops when logoY reaches 150: from 745 that takes 595 frames, leaving creditsY at -95,
// titleY at 270 and wordY at 430, all four having moved together.
constexpr int creditsStopY = 150;
constexpr int creditsX = 260;
constexpr int creditsLineGap = 20;

// The credits as drawText takes them, converted once.
const std::array<std::string, 5>& creditLines(language edition) {
    // Both arrays are built on the first call, whichever edition asks; only the Japanese lines go
    // through utf8ToCp932 for drawText.
    static const std::array<std::string, 5> japanese{
        utf8ToCp932("プログラマー"),   utf8ToCp932(creditNames[0]), utf8ToCp932(creditNames[1]),
        utf8ToCp932("グラフィッカー"), utf8ToCp932(creditNames[2]),
    };
    static const std::array<std::string, 5> english{
        "Programming", englishCreditNames[0], englishCreditNames[1], "Pictures", englishCreditNames[2],
    };
    return edition == language::japanese ? japanese : english;
}

// The last byte of a story line is its marker; an empty line has none.
bool markedWith(const std::string& line, char marker) { return !line.empty() && line.back() == marker; }

// The counter is a fresh zero on each call and dropped after, so every frame draws the picture as
// at the start of its animation.
void drawStill(const imageTable& images, const char* key, float x, float y) {
    int stillCounter = 0;
    drawImage(images, key, stillCounter, x, y, false);
}

void drawLayers(const imageTable& images) {
    drawStill(images, "background", 320.0F, 240.0F);
    drawStill(images, "back_forest", 320.0F, 240.0F);
    drawStill(images, "forest", 320.0F, 240.0F);
}

}  // namespace

// The first line is read here so that phase 0 has text from its first frame.
ending::ending(const dataEdition& edition) : edition_(edition.which()) {
    reader = std::make_unique<recordFile>();
    plat().showMouseCursor(1);
    reader->open("r", edition.path(names::endingTextPath));
    // The first line's marker is never looked at: it is always an ordinary line.
    reader->readLine(line);
    heroine.falling = false;
    heroine.x = 50.0F;
    heroine.y = 400.0F;
    registerPictures(images, endingPictures(), edition);
}

ending::~ending() {
    reader.reset();
    releaseImages(images);
}

// The step may change phase before the draw, so the click that ends the story already draws the
// walk in that same frame.
void ending::update() {
    switch (phase) {
        case 0:
            storyStep();
            break;
        case 1:
            walkStep();
            break;
        case 2:
            creditsStep();
            break;
        default:
            break;
    }
    switch (phase) {
        case 0:
            drawPhase0();
            break;
        case 1:
            drawPhase1();
            break;
        case 2:
            drawPhase2();
            break;
        default:
            break;
    }
}

// Each left release moves on: lineKind 1 starts the walk, 2 the scrolling credits, and 0 reads the
// next line, arming the walk when that line carries walkMarker.
void ending::storyStep() {
    released = pollMouseReleases(mouseLatch);
    if (!released.left) return;
    if (lineKind == 1) {
        phase = 1;
    } else if (lineKind == 2) {
        phase = 2;
        scrolling = true;
    } else if (!reader->readLine(line) && markedWith(line, walkMarker)) {
        // Past the end the old line stays up and nothing changes.
        lineKind = 1;
        walkArmed = true;
    }
}

// After arrival doorCountdown is checked at 200, 199 and on down to 1; on the 201st frame it finds
// 0 and the story returns, showing the line read at arrival.
void ending::walkStep() {
    if (walkArmed) {
        heroine.moveStep();
        if (heroine.x >= arrivalX) {
            walkArmed = false;
            if (!reader->readLine(line) && markedWith(line, creditsMarker)) lineKind = 2;
        }
        return;
    }
    if (doorCountdown <= 0) phase = 0;
    --doorCountdown;
}

// A left release goes to the title at any time, even while the credits still scroll.
void ending::creditsStep() {
    if (scrolling) {
        --creditsY;
        --logoY;
        --titleY;
        --wordY;
        if (logoY <= creditsStopY) scrolling = false;
    }
    released = pollMouseReleases(mouseLatch);
    if (released.left) request(sceneCode::title);
}

void ending::drawGround(bool withLowerRow) {
    for (int x = 16; x < 656; x += 32) {
        drawStill(images, "ground1", static_cast<float>(x), 432.0F);
        if (withLowerRow) drawStill(images, "ground2", static_cast<float>(x), 464.0F);
    }
}

void ending::drawPhase0() {
    drawLayers(images);
    drawGround(false);
    // Always the first cell of her standing pose.
    drawStill(images, "stand", heroine.x, heroine.y);
    drawStill(images, "house", 480.0F, 256.0F);
    drawStill(images, "message_box", 320.0F, 457.0F);
    // Every line loses its last byte, marked or not, since that byte is the marker's place.
    const std::string shown = line.empty() ? std::string() : line.substr(0, line.size() - 1);
    plat().drawText(10, 450, shown, plat().colourFromRgb(0, 0, 0), 0);
}

void ending::drawPhase1() {
    drawLayers(images);
    heroine.advanceAnimation(heroine.anim);
    drawImageFrame(images, heroAnimKey(heroine.anim), heroine.shownFrame, heroine.x, heroine.y, heroine.faceLeft);
    // Drawn after her so that the house hides her where they overlap.
    drawStill(images, "house", 480.0F, 256.0F);
    // While she walks, wolf1 is drawn until drawImage reports true for it, then wolf2, its counter
    // set back to 0 each time drawImage reports true; the door shows open, then closing once she
    // has arrived.
    if (walkArmed) {
        if (wolfStage == 0) {
            wolfStage = drawImage(images, "wolf1", wolfCounter, 347.0F, 385.0F, false) ? 1 : 0;
        } else if (drawImage(images, "wolf2", wolfCounter, 347.0F, 385.0F, false)) {
            wolfCounter = 0;
        }
        drawImage(images, "openDoor", doorCounter, 380.0F, 382.0F, false);
    } else {
        drawImage(images, "closeDoor", doorCounter, 380.0F, 382.0F, false);
    }
    drawGround(true);
}

void ending::drawPhase2() {
    const unsigned white = plat().colourFromRgb(255, 255, 255);
    const auto& lines = creditLines(edition_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        plat().drawText(creditsX, creditsY + creditsLineGap * static_cast<int>(i), lines[i], white, 0);
    }
    drawStill(images, "teamLogo", 320.0F, static_cast<float>(logoY));
    drawStill(images, "title_name", 320.0F, static_cast<float>(titleY));
    drawStill(images, "endingWord", 320.0F, static_cast<float>(wordY));
}

}  // namespace komorebi
