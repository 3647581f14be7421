#include "play/opening.h"

#include "game/background.h"
#include "game/player.h"
#include "platform/platformAccess.h"
#include "resource/dataNames.h"

namespace komorebi {

namespace {

constexpr int typeInterval = 20;
constexpr int shownRows = 16;
constexpr int shownColumns = 21;
constexpr int halfCell = cellSize / 2;

// Only the terrain and the signs are drawn behind the story, never the gimmicks.
const char* openingTerrainKey(int code) {
    switch (code) {
        case cell::ground1:
            return "ground1";
        case cell::ground2:
            return "ground2";
        case cell::fakeGround1:
            return "fakeGround1";
        case cell::fakeGround2:
            return "fakeGround2";
        case cell::signStart:
            return "signStart";
        case cell::signEnd:
            return "signEnd";
        case cell::speedUp:
            return "speedUp";
        default:
            return nullptr;
    }
}

}  // namespace

opening::opening(playContext* context)
    : reader(std::make_unique<recordFile>()), context(context), textColour(plat().colourFromRgb(0, 0, 0)) {}

opening::~opening() {
    reader.reset();
    plat().deleteImage(messageBox);
}

void opening::enter() {
    grid = context->grid;
    mouseLatch = context->mouseLatch;
    images = context->images;
    heroine = context->heroine;
    scenery = context->scenery;
    heroine->placeOnSign(0, grid);
    heroine->animCounter = 0;
    heroine->animDone = false;
    messageBox = plat().loadImage(std::string(names::commonEtcDir) + "/" + names::messageBoxFile);
    reader->open("r", std::string(names::textDir) + "/" + names::openingFile);
    atEnd = reader->readLine(line);
}

int opening::update() {
    type();
    handleClick();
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
    int stillCounter = 0;
    for (int row = 0; row < shownRows && row < static_cast<int>(grid.size()); ++row) {
        const auto& cells = grid[static_cast<std::size_t>(row)];
        for (int column = 0; column < shownColumns && column < static_cast<int>(cells.size()); ++column) {
            const char* key = openingTerrainKey(cells[static_cast<std::size_t>(column)]);
            if (key == nullptr) continue;
            drawImage(*images, key, stillCounter, static_cast<float>(cellSize * column + halfCell),
                      static_cast<float>(cellSize * row + halfCell), false);
        }
    }
    // Her counter is never restarted here: she stands once and holds the last cell.
    drawImage(*images, "stand", heroine->animCounter, heroine->x, heroine->y, heroine->faceLeft);
    plat().drawImage(static_cast<int>(boxLeft), static_cast<int>(boxTop), messageBox, 0);
    const std::size_t shownBytes = 2 * static_cast<std::size_t>(shownChars);
    plat().drawText(static_cast<int>(boxLeft) + 5, static_cast<int>(boxTop) + 5, line.substr(0, shownBytes), textColour,
                    0);
}

}  // namespace komorebi
