// SPDX-License-Identifier: MIT
// The stage select: every pack's stages reached, each with its name, a small
// picture of the stage, the player's record and medal. Choosing one practises
// it, and a stage with a replay of the player's own clear can be watched.
// The mouse, the keys (arrows move the highlight across cards, pages and
// packs; Enter practises, W watches) or a pad in menu mode; Esc (or a right
// click) goes back to the title.
#pragma once

#include <string>
#include <vector>

#include "framework/fwSequence.h"
#include "game/cell.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "resource/edition.h"
#include "resource/imageTable.h"
#include "resource/stageFiles.h"
#include "resource/stagePack.h"
#include "resource/stageRecords.h"

namespace komorebi {

// One box of a stage's small picture, in the picture's own pixels.
struct miniBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    unsigned colour = 0;
};

// The small picture of a grid, width x height pixels: one box per run of
// like cells in a row. A stage of the second forest has the evening behind it
// (a first box over the whole picture), and the threats wear the colours they
// have in its forest.
std::vector<miniBox> miniPicture(const stageGrid& grid, int width, int height, bool evening = false);

// The colour of a cell in the small picture of a stage in the first forest or
// (evening) the second; 0 for a cell that shows nothing.
unsigned miniColour(cell code, bool evening);

// The stages of a pack the player may choose: every one reached, all once
// its ending was reached; at least the first.
int stagesOpen(const stages::pack& described, const std::string& progressKey);

class stageSelect : public fwSequence {
public:
    // packs: what may be chosen, the main game first; shownId: the folder of the pack shown first.
    stageSelect(std::vector<stages::pack> packs, const std::string& shownFolder, const dataEdition& edition = {});
    ~stageSelect() override;
    void update() override;

    static constexpr int columns = 3;
    static constexpr int rows = 3;
    static constexpr int perPage = columns * rows;

    int packIndex() const { return pack_; }
    int page() const { return page_; }
    int hovered() const { return hovered_; }  // stage under the pointer, -1 for none
    int focused() const { return focus_; }    // stage the keys highlight, -1 until a key moved it
    // The card of the i-th stage of the page, and its watch button.
    static screenRect cardArea(int i);
    static screenRect watchArea(int i);

private:
    void showPack(int index);
    // Moves the highlight by the keys pressed (bits as update reads them).
    void moveFocus(int pressedKeys);
    void showPage(int page);
    void choose(int stage, bool watch);
    bool watchable(int stage) const;
    void readPictures();
    void drawCard(int stage, const screenRect& area) const;
    void drawOutcome() const;
    std::string text(const char* japanese, const char* english) const;

    std::vector<stages::pack> packs_;
    dataEdition edition_;
    imageTable images_;
    int pack_ = 0;
    int page_ = 0;
    int open_ = 1;
    int hovered_ = -1;
    int focus_ = -1;
    bool byKeys_ = false;  // the keys steer the highlight until the mouse moves
    int mouseX_ = -1;
    int mouseY_ = -1;
    bool pressedHere_ = false;
    int buttonsBefore_ = mouseLeft | mouseRight;  // held when it opens: they do nothing
    int keysBefore_ = ~0;
    int outcomeFrames_ = 0;
    std::vector<std::vector<miniBox>> pictures_;  // the page's stages'
    std::vector<bool> watchable_;                 // the page's stages': a kept replay of these stage files
};

}  // namespace komorebi
