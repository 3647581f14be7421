// SPDX-License-Identifier: MIT
// The story told page by page over the first screen of stage 0.
#pragma once

#include <memory>
#include <string>

#include "platform/input/mouseLatch.h"
#include "resource/stageFiles.h"
#include "play/abstractSubDisp.h"
#include "play/playContext.h"
#include "resource/imageTable.h"
#include "resource/ownedHandle.h"
#include "resource/recordFile.h"

namespace komorebi {

class player;
class background;

class opening : public abstractSubDisp {
public:
    explicit opening(playContext* context);
    ~opening() override;

    void enter() override;
    int update() override;

    // Bytes of one character: the Japanese story is written in full-width
    // characters of two bytes each, the English one in single-byte letters.
    // One character is typed per step either way.
    int charBytes() const;
    // Characters of the current page; a last byte short of a character is dropped.
    int pageLength() const { return static_cast<int>(line.size()) / charBytes(); }

    imageTable* images = nullptr;            // not owned
    mouseButtonLatch* mouseLatch = nullptr;  // not owned
    std::unique_ptr<recordFile> reader;
    playContext* context;           // not owned
    player* heroine = nullptr;      // not owned
    background* scenery = nullptr;  // not owned
    bool pageComplete = false;
    bool atEnd = false;
    int typeCountdown = 20;
    ownedImage messageBox;
    int shownChars = 0;
    int nextCode = codeOpening;
    unsigned textColour = 0;
    std::string line;
    stageGrid grid;
    float boxLeft = 0.0F;
    float boxTop = 435.0F;
    mouseReleases released;
    // After a first play-through the story waits to be asked for: a click
    // reads it, Enter or Esc goes straight to the stage.
    bool offering = false;
    // Enter or Esc still held from the screen before (a menu's choice) skips nothing.
    bool skipKeysHeld = true;

private:
    bool skipAsked();
    void type();
    void handleClick();
    void draw();
};

}  // namespace komorebi
