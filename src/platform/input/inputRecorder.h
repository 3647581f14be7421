// SPDX-License-Identifier: MIT
// Recording play as an input script: a line whenever the pointer, a button,
// the space bar or Return changed since the frame before.
#pragma once

#include <string>

#include "platform/input/inputScript.h"

namespace komorebi {

class inputRecorder {
public:
    // The input as frame `frame` saw it; buttons are mouseLeft | mouseRight | mouseMiddle bits,
    // enter is Return held (it ends the lives screen early, so a replay must hold it too).
    void frame(int frame, int mouseX, int mouseY, int buttons, bool space, bool enter);
    const std::string& text() const { return out_.text(); }

private:
    inputScriptWriter out_;
    // Off every screen, so that the first frame writes where the pointer is.
    int mouseX_ = -100000;
    int mouseY_ = -100000;
    int buttons_ = 0;
    bool space_ = false;
    bool enter_ = false;
};

}  // namespace komorebi
