// SPDX-License-Identifier: MIT
#include "platform/input/inputRecorder.h"

namespace komorebi {

// Only changes from the previous frame are written, so a button held for many frames gives one
// press line and one release line. The mouse line appears when either coordinate moves. The
// buttons are compared bit by bit, so two changing in one frame give two lines, in left, right,
// middle order.
void inputRecorder::frame(int frame, int mouseX, int mouseY, int buttons, bool space, bool enter) {
    if (mouseX != mouseX_ || mouseY != mouseY_) {
        out_.mouse(frame, mouseX, mouseY);
        mouseX_ = mouseX;
        mouseY_ = mouseY;
    }
    for (const int button : {mouseLeft, mouseRight, mouseMiddle}) {
        const bool now = (buttons & button) != 0;
        if (now == ((buttons_ & button) != 0)) continue;
        if (now) out_.press(frame, button);
        else out_.release(frame, button);
    }
    buttons_ = buttons;
    if (space != space_) {
        if (space) out_.keyDown(frame, "space");
        else out_.keyUp(frame, "space");
    }
    space_ = space;
    if (enter != enter_) {
        if (enter) out_.keyDown(frame, "return");
        else out_.keyUp(frame, "return");
    }
    enter_ = enter;
}

}  // namespace komorebi
