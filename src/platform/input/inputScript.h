// SPDX-License-Identifier: MIT
// The input script, "FRAME EVENT ARGS" per line: read by the headless
// backend, written by the solver, the recorder and the editor.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace komorebi {

struct inputEvent {
    enum class type {
        mouse, press, release, keyDown, keyUp, wheel, close, focusLost, focusGained, minimise, restore,
        padPress, padRelease, padStick
    };
    type what = type::mouse;
    int x = 0;        // mouse
    int y = 0;        // mouse
    int button = 0;   // press / release: mouseLeft, mouseRight or mouseMiddle
    int key = 0;      // keyDown / keyUp: a code of keyNames; wheel: notches
    padButton pad = padButton::a;  // padPress / padRelease; padStick uses x and y
};

// Mouse positions a script may give.
inline constexpr int mouseCoordinateMin = -32768;
inline constexpr int mouseCoordinateMax = 32767;

// Parses an input script; '#' starts a comment. Throws fatalError naming the
// line on a malformed script (frame or mouse position out of range included).
std::multimap<int, inputEvent> parseInputScript(const std::string& text);

// The script's name of a mouse button (mouseLeft, mouseRight, mouseMiddle).
constexpr const char* scriptButtonName(int button) {
    return button == mouseRight ? "right" : button == mouseMiddle ? "middle" : "left";
}

// Builds a script line by line, in the form parseInputScript reads. Header-only,
// so that the solver writes scripts with the rules alone linked.
class inputScriptWriter {
public:
    void mouse(int frame, int x, int y) { line(frame, "mouse " + std::to_string(x) + " " + std::to_string(y)); }
    void press(int frame, int button) { line(frame, std::string("press ") + scriptButtonName(button)); }
    void release(int frame, int button) { line(frame, std::string("release ") + scriptButtonName(button)); }
    // keyName as keyNames spells it: "space", "left ctrl".
    void keyDown(int frame, std::string_view keyName) { line(frame, "keydown " + std::string(keyName)); }
    void keyUp(int frame, std::string_view keyName) { line(frame, "keyup " + std::string(keyName)); }
    void padPress(int frame, padButton button) { line(frame, std::string("pad press ") + padName(button)); }
    void padRelease(int frame, padButton button) { line(frame, std::string("pad release ") + padName(button)); }
    // A line of the script as it is ("# stage: 3"), for comments.
    void raw(std::string_view text) { (text_ += text) += '\n'; }
    const std::string& text() const { return text_; }

private:
    static const char* padName(padButton button);
    void line(int frame, const std::string& event) { ((text_ += std::to_string(frame)) += ' ' + event) += '\n'; }
    std::string text_;
};

}  // namespace komorebi
