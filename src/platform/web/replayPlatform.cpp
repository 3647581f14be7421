// SPDX-License-Identifier: MIT
#include "platform/web/replayPlatform.h"

#include <emscripten.h>

namespace komorebi {

namespace {

headlessPlatform::options inputOnly() {
    headlessPlatform::options only;
    only.render = false;
    only.everyFrame = false;
    return only;
}

}  // namespace

replayPlatform::replayPlatform(platform& shown, const std::string& script, int shownEvery)
    : shown_(shown), script_(inputOnly()), shownEvery_(shownEvery > 0 ? shownEvery : 1) {
    script_.setScript(parseInputScript(script));
}

// The script's platform only counts frames, reads the script and keeps the clock: it is not
// started, so that it opens no sound device of its own beside the page's.
int replayPlatform::initialise() { return shown_.initialise(); }

void replayPlatform::shutDown() {
    shown_.shutDown();
    script_.shutDown();
}

int replayPlatform::processMessages() {
    // The page's own events are read (a closed tab still ends the run) but play only by the script.
    if (shown_.processMessages() != 0) script_.requestClose();
    return script_.processMessages();
}

int replayPlatform::clearScreen() {
    script_.clearScreen();
    return drawn() ? shown_.clearScreen() : 0;
}

void replayPlatform::present() {
    script_.present();
    if (!drawn()) return;
    shown_.present();
    // The browser paints and answers its events only between our turns.
    emscripten_sleep(0);
}

void replayPlatform::presentUnseen() {
    script_.presentUnseen();
    if (drawn()) shown_.presentUnseen();
}

void replayPlatform::drawImage(int left, int top, int handle, int transparent) {
    if (drawn()) shown_.drawImage(left, top, handle, transparent);
}

void replayPlatform::drawStretched(int left, int top, int right, int bottom, int handle, int transparent) {
    if (drawn()) shown_.drawStretched(left, top, right, bottom, handle, transparent);
}

void replayPlatform::drawRegion(float left, float top, int srcX, int srcY, int width, int height, int handle,
                                int transparent, int mirror) {
    if (drawn()) shown_.drawRegion(left, top, srcX, srcY, width, height, handle, transparent, mirror);
}

void replayPlatform::drawText(int x, int y, const std::string& cp932, unsigned colour, unsigned edgeColour) {
    if (drawn()) shown_.drawText(x, y, cp932, colour, edgeColour);
}

void replayPlatform::drawBox(int left, int top, int right, int bottom, unsigned colour, int alpha) {
    if (drawn()) shown_.drawBox(left, top, right, bottom, colour, alpha);
}

}  // namespace komorebi
