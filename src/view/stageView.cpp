// SPDX-License-Identifier: MIT
#include "view/stageView.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "resource/pictureList.h"

namespace komorebi {

namespace {

// The terrain pass stops after sixteen rows, so any rows a grid has below row 15 are never drawn.
constexpr int drawnRows = 16;
// The counter's positions are screen pixels and never have viewLeft taken off, so the counter
// stays in place while the stage scrolls.
constexpr float counterIconX = 42.0F;
constexpr float counterDigitX = 84.0F;
constexpr float counterY = 36.0F;

}  // namespace

// Only these seven codes have a terrain picture; every other code gives nullptr, and drawTerrain
// skips those cells.
const char* terrainKey(cell code) {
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

// The columns are clamped per row to [0, row length), so a row shorter than lastColumn draws only
// the cells it has. Each cell is drawn at (cellSize*c + 16 - viewLeft, cellSize*r + 16). For
// example, column 3 with viewLeft 40 lands at 3*cellSize - 24.
void drawTerrain(const imageTable& images, const stageGrid& grid, int firstColumn, int lastColumn, int viewLeft) {
    constexpr std::int32_t lastCode = static_cast<std::int32_t>(cell::trap);
    // A screen holds a few hundred cells of only seven kinds: each key is looked up once.
    const imageEntry* entries[lastCode + 1] = {};
    const int rows = static_cast<int>(grid.size());
    // Both limits hold: a grid with fewer than sixteen rows draws only its own rows.
    for (int r = 0; r < drawnRows && r < rows; ++r) {
        const std::vector<std::int32_t>& cells = grid[static_cast<std::size_t>(r)];
        const int first = std::max(firstColumn, 0);
        const int last = std::min(lastColumn, static_cast<int>(cells.size()));
        const float y = static_cast<float>(cellSize * r + 16);
        for (int c = first; c < last; ++c) {
            const std::int32_t code = cells[static_cast<std::size_t>(c)];
            if (code <= 0 || code > lastCode) continue;  // never a terrain picture
            const char* key = terrainKey(cellCode(code));
            if (key == nullptr) continue;
            // This is a reference into the cache, so the first lookup of a code fills the slot for
            // every later cell with that code.
            const imageEntry*& entry = entries[code];
            if (entry == nullptr) entry = &findImage(images, key);
            // Terrain always shows frame 0 and is never mirrored.
            drawEntryFrame(*entry, 0, static_cast<float>(cellSize * c + 16 - viewLeft), y, false);
        }
    }
}

// The evening picture is drawn after the plain one, so it lies over it. Outside the second forest,
// or for a key with no evening picture, only the plain picture appears.
void drawObjectPicture(const imageTable& images, const char* key, float x, float y, bool evening) {
    drawEntryFrame(findImage(images, key), 0, x, y, false);
    if (!evening) return;
    if (const char* over = eveningKey(key)) drawEntryFrame(findImage(images, over), 0, x, y, false);
}

// Every picture is resolved here once, and the view keeps pointers into the table, so the table
// must outlive the view. Looks whose key has no evening key keep a nullptr in eveningLooks_.
stageView::stageView(const imageTable& images) : images_(&images) {
    for (std::size_t i = 0; i < looks_.size(); ++i) {
        const char* key = lookKey(static_cast<objectLook>(i));
        looks_[i] = &findImage(images, key);
        if (const char* over = eveningKey(key)) eveningLooks_[i] = &findImage(images, over);
    }
    for (std::size_t i = 0; i < poses_.size(); ++i) poses_[i] = &findImage(images, heroAnimKey(static_cast<heroAnim>(i)));
    // The digit keys run "num0" to "numN", where N = maxPlacedObjects, one for each count the
    // counter can show.
    for (std::size_t i = 0; i < digits_.size(); ++i) digits_[i] = &findImage(images, "num" + std::to_string(i));
    ghost_ = &findImage(images, "ghost");
    counterIcon_ = &findImage(images, "objectIcon");
}

// Later calls paint over earlier ones: background, terrain, objects (pass 0), block preview,
// heroine, and then pass 1 of the objects.
void stageView::draw(const stageInPlay& play, const background& scenery) const {
    const float shift = static_cast<float>(play.viewLeft);
    scenery.draw();
    drawTerrain(*images_, play.grid, play.firstColumn, play.lastColumn, play.viewLeft);
    drawObjects(play, 0, scenery.secondForest);
    drawEntryFrame(*ghost_, 0, play.previewX - shift, play.previewY, false);
    const player& her = play.her;
    // The heroine's frame comes from her shownFrame, and she is mirrored when faceLeft is set.
    drawEntryFrame(*poses_[static_cast<std::size_t>(her.anim)], her.shownFrame, her.x - shift, her.y, her.faceLeft);
    // Drawn over her while she fails.
    if (play.showings == 2) drawObjects(play, 1, scenery.secondForest);
}

void stageView::drawLook(objectLook look, int frame, float x, float y, bool evening) const {
    const auto index = static_cast<std::size_t>(look);
    drawEntryFrame(*looks_[index], frame, x, y, false);
    if (evening && eveningLooks_[index] != nullptr) drawEntryFrame(*eveningLooks_[index], frame, x, y, false);
}

// The pass picks both the showing (shown[0] or shown[1]) and the matching shownFrame entry of each
// object.
void stageView::drawObjects(const stageInPlay& play, int pass, bool evening) const {
    const float shift = static_cast<float>(play.viewLeft);
    const auto showing = static_cast<std::size_t>(pass);
    const objectShowing& shown = play.objects.shown[showing];
    const std::vector<stageObject>& gimmicks = play.objects.gimmicks;
    // At most shown.gimmicks gimmicks are drawn, further bounded by the vector's size, so a count
    // larger than the list is harmless.
    for (std::size_t i = 0; i < static_cast<std::size_t>(shown.gimmicks) && i < gimmicks.size(); ++i) {
        const stageObject& object = gimmicks[i];
        // A pressed switch is gone from the picture.
        if (object.kind == objectKind::switchKind && object.state == objectState::finished) continue;
        drawLook(object.look, object.shownFrame[showing], object.x - shift, object.y, evening);
    }
    // When a trap cut the showing, the placed objects and the counter are skipped together.
    if (shown.cutByTrap) return;
    for (const stageObject& object : play.objects.placedObjects) {
        drawLook(object.look, object.shownFrame[showing], object.x - shift, object.y, evening);
    }
    // The counter belongs to each pass, so when there are two showings it is drawn a second time,
    // over the heroine.
    drawCounter(play.objects.remainingBlocks());
}

void stageView::drawCounter(int remaining) const {
    drawEntryFrame(*counterIcon_, 0, counterIconX, counterY, false);
    // remaining indexes digits_ directly, so it must lie in 0..maxPlacedObjects.
    drawEntryFrame(*digits_[static_cast<std::size_t>(remaining)], 0, counterDigitX, counterY, false);
}

}  // namespace komorebi
