// SPDX-License-Identifier: MIT
#include "platform/input/inputScript.h"

#include <sstream>

#include "platform/fatalError.h"
#include "platform/input/keyNames.h"
#include "platform/input/padInput.h"

namespace komorebi {

namespace {

// Unrecognised names, including an empty one, give 0, which the caller treats as an error.
int buttonFromName(const std::string& name) {
    if (name == "left") return mouseLeft;
    if (name == "right") return mouseRight;
    if (name == "middle") return mouseMiddle;
    return 0;
}

}  // namespace

// Each line is "FRAME EVENT ARGS", and '#' starts a comment. Blank and comment-only lines are
// skipped; any other fault throws fatalError with the 1-based line number. Events are keyed by
// frame, so lines may come in any frame order, and events of the same frame keep their file order.
std::multimap<int, inputEvent> parseInputScript(const std::string& text) {
    std::multimap<int, inputEvent> script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Everything from the first '#' onward is dropped, even in the middle of a key name.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        // The frame is read as long long, so values beyond int reach the range check instead of
        // wrapping.
        long long frame = 0;
        std::string name;
        if (!(words >> frame)) {
            std::string rest;
            // A line without a leading number is accepted only if nothing else is on it. After
            // comment removal, "# note" is empty and skipped, while "mouse 1 2" throws.
            if (std::istringstream(line) >> rest) throw fatalError("input script line " + std::to_string(number) + ": no frame number");
            continue;
        }
        const auto bad = [&](const std::string& why) { return "input script line " + std::to_string(number) + ": " + why; };
        if (frame < 0 || frame > 2000000000) throw fatalError(bad("frame out of range"));
        if (!(words >> name)) throw fatalError(bad("no event"));
        inputEvent event;
        if (name == "mouse") {
            event.what = inputEvent::type::mouse;
            long long x = 0;
            long long y = 0;
            if (!(words >> x >> y)) throw fatalError(bad("mouse needs X and Y"));
            // Window systems give 16-bit coordinates; anything wider is no mouse position.
            if (x < mouseCoordinateMin || x > mouseCoordinateMax || y < mouseCoordinateMin || y > mouseCoordinateMax)
                throw fatalError(bad("mouse position out of range (" + std::to_string(mouseCoordinateMin) + " to " +
                          std::to_string(mouseCoordinateMax) + ")"));
            event.x = static_cast<int>(x);
            event.y = static_cast<int>(y);
        } else if (name == "press" || name == "release") {
            event.what = name == "press" ? inputEvent::type::press : inputEvent::type::release;
            std::string button;
            // If the button name is missing, the string stays empty and buttonFromName rejects it.
            words >> button;
            event.button = buttonFromName(button);
            if (event.button == 0) throw fatalError(bad("button must be left, right or middle"));
        } else if (name == "keydown" || name == "keyup") {
            event.what = name == "keydown" ? inputEvent::type::keyDown : inputEvent::type::keyUp;
            // The rest of the line is the key's name: "left ctrl" has two words.
            std::string key;
            std::string word;
            while (words >> word) key += (key.empty() ? "" : " ") + word;
            // The name is rebuilt with single spaces, so extra spaces between words do not matter.
            // A code of 0 means the name is unknown.
            event.key = keyCodeFromName(key);
            if (event.key == 0) throw fatalError(bad("unknown key '" + key + "'"));
        } else if (name == "wheel") {
            event.what = inputEvent::type::wheel;
            long long notches = 0;
            // Notches outside -100 to 100, or a missing count, are rejected. The count is stored
            // in the key field.
            if (!(words >> notches) || notches < -100 || notches > 100)
                throw fatalError(bad("wheel needs notches from -100 to 100"));
            event.key = static_cast<int>(notches);
        } else if (name == "focus") {
            std::string state;
            words >> state;
            if (state != "lost" && state != "gained") throw fatalError(bad("focus must be lost or gained"));
            event.what = state == "lost" ? inputEvent::type::focusLost : inputEvent::type::focusGained;
        } else if (name == "minimise" || name == "restore") {
            // Minimise and restore take no arguments; any word after them is caught by the
            // extra-word check below.
            event.what = name == "minimise" ? inputEvent::type::minimise : inputEvent::type::restore;
        } else if (name == "pad") {
            // "pad press a", "pad release start", "pad stick X Y" (each -32767 to 32767).
            std::string action;
            words >> action;
            if (action == "press" || action == "release") {
                event.what = action == "press" ? inputEvent::type::padPress : inputEvent::type::padRelease;
                std::string button;
                words >> button;
                // padButtonFromName fills event.pad and reports whether it knew the name.
                if (!padButtonFromName(button, event.pad)) throw fatalError(bad("unknown pad button '" + button + "'"));
            } else if (action == "stick") {
                event.what = inputEvent::type::padStick;
                long long x = 0;
                long long y = 0;
                if (!(words >> x >> y) || x < -stickLimit || x > stickLimit || y < -stickLimit || y > stickLimit)
                    throw fatalError(bad("pad stick needs X and Y from -32767 to 32767"));
                event.x = static_cast<int>(x);
                event.y = static_cast<int>(y);
            } else {
                throw fatalError(bad("pad needs press, release or stick"));
            }
        } else if (name == "close") {
            event.what = inputEvent::type::close;
        } else {
            throw fatalError(bad("unknown event " + name));
        }
        // Any word left after the event's arguments is an error, so "press left right" throws.
        // keydown and keyup take the whole rest of the line, so this check never fires for them.
        std::string extra;
        if (words >> extra) throw fatalError(bad("unexpected " + extra));
        // The frame fits int here because it was already checked to lie between 0 and 2000000000.
        script.emplace(static_cast<int>(frame), event);
    }
    return script;
}

// Forwards to padButtonName, the counterpart of the padButtonFromName used when parsing.
const char* inputScriptWriter::padName(padButton button) { return padButtonName(button); }

}  // namespace komorebi
