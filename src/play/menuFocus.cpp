// SPDX-License-Identifier: MIT
#include "play/menuFocus.h"

#include "platform/input/keyNames.h"
#include "platform/platformAccess.h"

namespace komorebi {

// True only on the frame a key goes from up to down; armed keeps that press for release.
bool menuFocus::edge::press(bool now) {
    const bool pressed = now && !held;
    if (pressed) armed = true;
    held = now;
    return pressed;
}

// press keeps held in step. A release counts only if a press was seen since open. For example, Esc
// held at open gives held true and armed false, so letting it go reports nothing.
bool menuFocus::edge::release(bool now) {
    press(now);
    const bool released = !now && armed;
    if (!now) armed = false;
    return released;
}

void menuFocus::open(int itemCount) {
    count_ = itemCount;
    focused_ = -1;
    byKeys_ = false;
    mouseKnown_ = false;
    chosen_ = false;
    cancelled_ = false;
    sideways_ = 0;
    // A key already down when the menu opens (the Enter that opened it) is not a press here.
    const auto heldNow = [](int code) { return edge{plat().keyDown(code) != 0, false}; };
    up_ = heldNow(keys::up);
    down_ = heldNow(keys::down);
    left_ = heldNow(keys::left);
    right_ = heldNow(keys::right);
    enter_ = heldNow(keys::enter);
    escape_ = heldNow(keys::escape);
}

void menuFocus::update(int hovered, int mouseX, int mouseY) {
    const bool up = up_.press(plat().keyDown(keys::up) != 0);
    const bool down = down_.press(plat().keyDown(keys::down) != 0);
    const bool left = left_.press(plat().keyDown(keys::left) != 0);
    const bool right = right_.press(plat().keyDown(keys::right) != 0);
    const bool enter = enter_.press(plat().keyDown(keys::enter) != 0);
    // Esc counts when let go: what it opens next must not see it still held.
    cancelled_ = escape_.release(plat().keyDown(keys::escape) != 0);

    const bool mouseMoved = !mouseKnown_ || mouseX != lastX_ || mouseY != lastY_;
    // The first update marks the mouse as known without clearing key focus.
    if (mouseKnown_ && mouseMoved) byKeys_ = false;
    mouseKnown_ = true;
    lastX_ = mouseX;
    lastY_ = mouseY;

    if ((up || down) && count_ > 0) {
        if (!byKeys_) focused_ = hovered;
        byKeys_ = true;
        // With no focus, up takes the last item and down the first. Otherwise the focus wraps:
        // with 4 items, up from 0 gives (0+3)%4 = 3, and down from 3 gives 0.
        if (focused_ < 0) focused_ = up ? count_ - 1 : 0;
        else focused_ = (focused_ + (down ? 1 : count_ - 1)) % count_;
    } else if (!byKeys_) {
        focused_ = hovered;
    }
    // No sideways step is reported without a focused item.
    sideways_ = focused_ < 0 ? 0 : (right ? 1 : 0) - (left ? 1 : 0);
    if (sideways_ != 0) byKeys_ = true;
    chosen_ = enter && focused_ >= 0;
    if (chosen_) byKeys_ = true;
}

}  // namespace komorebi
