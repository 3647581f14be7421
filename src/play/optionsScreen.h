// SPDX-License-Identifier: MIT
// The options, opened from the title and the pause menu: music and sound
// volume, mute, language, fullscreen, scale mode and the opening's text
// speed. Every change is saved and applied at once.
#pragma once

#include <string>
#include <vector>

#include "platform/input/mouseLatch.h"
#include "platform/screen.h"
#include "platform/text/language.h"
#include "play/menuFocus.h"

namespace komorebi {

class optionsScreen {
public:
    enum class row { music, sound, mute, language, fullscreen, scale, textSpeed, back, count };
    static constexpr int rowCount = static_cast<int>(row::count);

    // shown: the language its words are in; fromPlay: opened from the pause
    // menu, where a new language is only seen back at the title.
    explicit optionsScreen(language shown, bool fromPlay = false);

    // One frame, drawn over what the owner drew; false once the player leaves.
    bool update();

    static screenRect rowArea(int index);
    // A row's words as shown: "Music volume   80%".
    std::string rowText(row which) const;
    const menuFocus& focus() const { return focus_; }

private:
    void step(row which, int direction);
    void draw() const;

    language shown_;
    bool fromPlay_;
    menuFocus focus_;
    mouseButtonLatch latch_;
};

}  // namespace komorebi
