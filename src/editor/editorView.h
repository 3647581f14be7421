// SPDX-License-Identifier: MIT
// How the editor looks while editing: the stage with a light grid, the chosen
// switch's lines, the cell the stage check names, and the panel with the
// palette, the status and the messages.
#pragma once

#include <string>

#include "editor/stageDocument.h"
#include "resource/imageTable.h"
#include "view/background.h"

namespace komorebi {

inline constexpr int editorScreenWidth = 640;
inline constexpr int editorScreenHeight = 480;
inline constexpr int shownColumns = editorScreenWidth / 32;
inline constexpr int lastCellCode = 13;
inline constexpr int cellCodeCount = lastCellCode + 1;

enum class panelPlace { top, bottom, hidden };

// The panel: the palette, a status line, a message line and the column numbers.
inline constexpr int panelHeight = 112;
inline constexpr int paletteStep = 36;
inline constexpr int paletteLeft = 4;
inline constexpr int messageLineHeight = 18;

// "ground", "switch", ... or "code N" for a code the game does not know.
std::string codeName(int code);

// What the editing screen shows besides the stage itself.
struct editorLook {
    int scroll = 0;  // first column shown
    int selected = 1;
    panelPlace panel = panelPlace::top;
    std::string message;
    int mouseX = 0;
    int mouseY = 0;

    int panelTop() const { return panel == panelPlace::bottom ? editorScreenHeight - panelHeight : 0; }
    bool overPanel(int y) const { return panel != panelPlace::hidden && y >= panelTop() && y < panelTop() + panelHeight; }
    // The palette slot under the point, -1 for none.
    int paletteSlot(int x, int y) const;
};

void drawEditing(const imageTable& images, const background& scenery, const stageDocument& stage,
                 const editorLook& look);

}  // namespace komorebi
