// SPDX-License-Identifier: MIT
// Which item of a menu has the focus, and what the player did to it: the
// mouse hovers and clicks as it always did; the arrows (or a pad's d-pad)
// move the focus, Enter (or the pad's choose button) takes it, Esc (or the
// pad's back button) leaves. Used by every menu of the game.
#pragma once

namespace komorebi {

class menuFocus {
public:
    explicit menuFocus(int itemCount = 0) : count_(itemCount) {}

    // Forgets the keys held when the menu opens: a key must be pressed here to count.
    void open(int itemCount);
    // One frame: the item under the mouse (-1 for none) at its position.
    // Without a key ever pressed, the focus is just the hovered item, as
    // with the mouse alone; after one, it stays where the keys put it until
    // the mouse moves.
    void update(int hovered, int mouseX, int mouseY);

    int focused() const { return focused_; }
    bool chosen() const { return chosen_; }        // Enter on a focused item, this frame
    bool cancelled() const { return cancelled_; }  // Esc pressed here and let go, this frame
    // Left and right on the focused item, this frame (-1, 0, +1): a value's step.
    int sideways() const { return sideways_; }
    bool byKeys() const { return byKeys_; }

    void setFocus(int item) { focused_ = item; }
    // The items may change while the menu is open (an item offered later).
    void setCount(int itemCount) { count_ = itemCount; }

private:
    struct edge {
        bool held = true;     // until open reads the keys: a key already down is not a press
        bool armed = false;   // pressed while this menu was open
        bool press(bool now);
        bool release(bool now);  // let go after a press seen here
    };

    int count_ = 0;
    int focused_ = -1;
    bool byKeys_ = false;
    bool mouseKnown_ = false;
    int lastX_ = 0;
    int lastY_ = 0;
    bool chosen_ = false;
    bool cancelled_ = false;
    int sideways_ = 0;
    edge up_, down_, left_, right_, enter_, escape_;
};

}  // namespace komorebi
