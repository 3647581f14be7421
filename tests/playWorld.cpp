// SPDX-License-Identifier: MIT
#include "playWorld.h"

#include "app/sceneFlow.h"
#include "platform/input/inputScript.h"
#include "resource/stageFiles.h"
#include "play/imageCatalogue.h"

namespace komorebi::test {

// Each pointer in the context refers to one of this object's own members, which are declared
// before context and so are built first; the context is valid only while this object lives, and
// copying is deleted. The grid is read from stage 0's file, so the game data must already be
// written.
sharedPlayState::sharedPlayState() {
    registerGamePlayImages(images);
    context.heroine = &heroine;
    context.images = &images;
    context.mouseLatch = &latch;
    context.scenery = &scenery;
    context.stageNumber = 0;
    context.lives = 3;
    context.grid = readStageGrid(0);
}

// Frees the pictures registered in the constructor, so this object must be destroyed while the
// platform still exists.
sharedPlayState::~sharedPlayState() { releaseImages(images); }

void playWorld::SetUp() {
    worldTest::SetUp();
    installSceneFlow();
    writeGameData();
}

// Messages are processed before the update, so a scripted event timed for this frame reaches the
// screen in the same frame.
int playWorld::step(abstractSubDisp& screen) {
    platform_->processMessages();
    return screen.update();
}

// A handed-over next scene is released to the caller, who then owns it; the scene passed in stays
// owned by whoever passed it.
fwSequence* playWorld::step(fwSequence& scene) {
    platform_->processMessages();
    scene.update();
    if (std::unique_ptr<fwSequence> next = scene.takeNext()) return next.release();
    return &scene;
}

// For example, with limit 3 and returns stay, stay, other, the third frame breaks the loop and 3
// comes back; three stays give 4.
int playWorld::stepWhile(abstractSubDisp& screen, int stayCode, int limit) {
    for (int frames = 1; frames <= limit; ++frames) {
        if (step(screen) != stayCode) return frames;
    }
    return limit + 1;
}

// The event is timed one past the current frame number: at frame 7 the key changes at frame 8.
void playWorld::setKey(int keyCode, bool down) {
    inputEvent event;
    event.what = down ? inputEvent::type::keyDown : inputEvent::type::keyUp;
    event.key = keyCode;
    platform_->setScript({{platform_->frame() + 1, event}});
}

// The press frame's code is dropped; the buttons are cleared before the second step, so its code
// is the one returned.
int playWorld::click(abstractSubDisp& screen, int x, int y) {
    platform_->setMouse(x, y);
    platform_->setButtons(mouseLeft);
    step(screen);
    platform_->setButtons(0);
    return step(screen);
}

// Both frames update the scene passed in; only the release frame's handed-over scene, or the scene
// itself, is returned.
fwSequence* playWorld::click(fwSequence& scene, int x, int y) {
    platform_->setMouse(x, y);
    platform_->setButtons(mouseLeft);
    step(scene);
    platform_->setButtons(0);
    return step(scene);
}

// The trailing space in the prefix keeps frame 1 from matching lines of frame 12; rfind at
// position 0 is a starts-with test.
std::vector<std::string> playWorld::callsInFrame(int frame) const {
    const std::string prefix = std::to_string(frame) + " ";
    std::vector<std::string> calls;
    for (const auto& line : platform_->trace()) {
        if (line.rfind(prefix, 0) == 0) calls.push_back(line.substr(prefix.size()));
    }
    return calls;
}

// Requiring the op alone or followed by a space keeps "draw" from matching "drawRegion ...".
std::vector<std::string> playWorld::opsInFrame(int frame, const std::string& op) const {
    std::vector<std::string> found;
    for (const auto& call : callsInFrame(frame)) {
        if (call == op || call.rfind(op + " ", 0) == 0) found.push_back(call);
    }
    return found;
}

std::vector<std::string> playWorld::opsInLastFrame(const std::string& op) const {
    return opsInFrame(platform_->frame(), op);
}

// Source y is always 0, and the field after the height is always 1; regionCall("a.png", 10, 20,
// 32, 16, 16) gives "drawRegion a.png 10 20 32 0 16 16 1 0".
std::string regionCall(const std::string& path, int left, int top, int sourceX, int width, int height, bool mirror) {
    return "drawRegion " + path + " " + std::to_string(left) + " " + std::to_string(top) + " " +
           std::to_string(sourceX) + " 0 " + std::to_string(width) + " " + std::to_string(height) + " 1 " +
           (mirror ? "1" : "0");
}

// Each byte becomes two lower-case digits, high nibble first, so "A" (byte 0x41) gives "41".
std::string textHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 0x0F];
    }
    return out.empty() ? std::string("-") : out;
}

}  // namespace komorebi::test
