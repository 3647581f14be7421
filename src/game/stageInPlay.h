// SPDX-License-Identifier: MIT
// One stage being played: the rules alone, as a value. Copy it to snapshot
// it; equal values (and equal hashes) play the same from then on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/cell.h"
#include "game/player.h"
#include "game/objectLists.h"
#include "resource/stageFiles.h"

namespace komorebi {

// What the player did in a frame: where the pointer is (640 x 480 screen
// coordinates) and which buttons went up.
struct frameInput {
    int mouseX = 0;
    int mouseY = 0;
    bool releasedLeft = false;
    bool releasedRight = false;
};

// What a frame brought about.
struct frameOutcome {
    bool failingFrame = false;  // she was failing: nothing but her failure and the objects moved
    bool failed = false;        // a life was lost, and one was left to lose
    bool gameOver = false;      // a life was lost with none left
    bool checkpoint = false;    // she passed a centre sign: one life more
    bool cleared = false;       // she walked out of the stage
    bool layersFollow = false;  // the near background layers scroll with her this frame
};

// A switch's action on the grid: pressing the switch in switchColumn writes
// value into (column, row).
struct switchAction {
    int switchColumn = 0;
    int value = 0;
    int column = 0;
    int row = 0;
    bool operator==(const switchAction&) const = default;
};

class stageInPlay {
public:
    // (Re)starts the stage from its start sign, or from the centre sign she
    // last reached, with the given lives. The grid is the stage as its file
    // describes it; switches rewrite a working copy.
    void start(const stageGrid& stageFileGrid, const std::vector<switchLine>& lines, int startLives);
    // The same with her standing in the cell (column, row) instead of on the
    // start sign, for trying a stage from anywhere (the editor).
    void startAt(const stageGrid& stageFileGrid, const std::vector<switchLine>& lines, int startLives, int column,
                 int row);

    // One frame.
    frameOutcome step(const frameInput& input);

    // The same frame in two halves, for whoever shows it: the picture of a
    // frame is taken between them (before the objects move on while she is
    // failing, at the end of the frame otherwise).
    void stepToPicture(const frameInput& input);
    frameOutcome finishStep();
    // What the frame has brought about so far.
    const frameOutcome& outcome() const { return outcome_; }

    int stageWidth() const;

    bool operator==(const stageInPlay& other) const;
    std::uint64_t hash() const;

    stageGrid grid;  // as the switches have left it
    std::vector<switchAction> switches;
    player her;
    objectLists objects;
    int lives = 3;
    int checkpointX = 0;  // 0 until she passes a centre sign
    int viewLeft = 0;
    int viewRight = 0;
    int firstColumn = 0;
    int lastColumn = 0;

    // For the view: where the block preview stands, and how many times the
    // objects were shown this frame (twice while she is failing).
    float previewX = 0.0F;
    float previewY = 0.0F;
    int showings = 1;

    // The steps of a frame, open for tests of one step at a time.
    void placeBlock(const frameInput& input);
    void reactToObjects();
    void applySwitch(int column);
    void updateView();
    void checkStageEnd();

private:
    void finishStart(const std::vector<switchLine>& lines, int startLives);
    void failingPicture();
    void failingRest();

    frameOutcome outcome_;
    bool trapEnded_ = false;
};

}  // namespace komorebi
