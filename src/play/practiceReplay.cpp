// SPDX-License-Identifier: MIT
#include "play/practiceReplay.h"

#include <algorithm>

#include "platform/input/inputScript.h"
#include "platform/input/mouseLatch.h"

namespace komorebi {

// Never gives a release in the first recorded frame, nor the same button's release two frames
// running; a delayed release stays pending until a later frame can take it. Left wanted in frames
// 5 and 6 is given in frames 5 and 7.
frameInput practiceReplay::step(const frameInput& wanted) {
    const bool first = inputs_.empty();
    const frameInput before = first ? frameInput{} : inputs_.back();
    const bool left = wanted.releasedLeft || pendingLeft_;
    const bool right = wanted.releasedRight || pendingRight_;
    frameInput given = wanted;
    given.releasedLeft = left && !first && !before.releasedLeft;
    given.releasedRight = right && !first && !before.releasedRight;
    pendingLeft_ = left && !given.releasedLeft;
    pendingRight_ = right && !given.releasedRight;
    inputs_.push_back(given);
    return given;
}

// Pending releases are dropped too, so a release waiting past the cut is not carried into the
// frames that are kept.
void practiceReplay::truncate(std::size_t n) {
    if (n < inputs_.size()) inputs_.resize(n);
    pendingLeft_ = false;
    pendingRight_ = false;
}

void practiceReplay::clear() { truncate(0); }

std::string practiceReplay::script() const {
    inputScriptWriter out;
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        // Script frames count from 1, while the recorded frames are indexed from 0.
        const int frame = static_cast<int>(i) + 1;
        const frameInput& now = inputs_[i];
        // The pointer is written on the first frame and then only when it moves.
        if (i == 0 || now.mouseX != inputs_[i - 1].mouseX || now.mouseY != inputs_[i - 1].mouseY)
            out.mouse(frame, now.mouseX, now.mouseY);
        if (now.releasedLeft) out.release(frame, mouseLeft);
        if (now.releasedRight) out.release(frame, mouseRight);
        // Held through this frame, let go in the next.
        if (i + 1 < inputs_.size()) {
            if (inputs_[i + 1].releasedLeft) out.press(frame, mouseLeft);
            if (inputs_[i + 1].releasedRight) out.press(frame, mouseRight);
        }
    }
    return out.text();
}

// Rebuilds per-frame inputs from a script, feeding the button bits held after each frame's events
// through a mouseButtonLatch to get that frame's releases.
std::vector<frameInput> scriptSteps(const std::string& script, int frames) {
    const auto events = parseInputScript(script);
    // Past the last event every frame is as the one before: the stage is given that.
    if (!events.empty()) frames = std::min(frames, events.rbegin()->first);
    std::vector<frameInput> steps;
    int x = 0;
    int y = 0;
    int buttons = 0;
    mouseButtonLatch latch;
    auto next = events.begin();
    for (int frame = 1; frame <= frames; ++frame) {
        while (next != events.end() && next->first < frame) ++next;
        for (; next != events.end() && next->first == frame; ++next) {
            const inputEvent& event = next->second;
            if (event.what == inputEvent::type::mouse) {
                x = event.x;
                y = event.y;
            } else if (event.what == inputEvent::type::press) {
                // A press sets the button's bit and a release clears it; the state carries on to
                // later frames until another event changes it.
                buttons |= event.button;
            } else if (event.what == inputEvent::type::release) {
                buttons &= ~event.button;
            }
        }
        const mouseReleases released = latchMouseButtons(latch, buttons).released;
        steps.push_back({x, y, released.left, released.right});
    }
    return steps;
}

}  // namespace komorebi
