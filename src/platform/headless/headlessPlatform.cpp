// SPDX-License-Identifier: MIT
#include "platform/headless/headlessPlatform.h"

#include <algorithm>
#include <iterator>

#include <SDL.h>

#include "platform/fatalError.h"
#include "platform/files/fileCheck.h"
#include "platform/screen.h"
#include "platform/input/keyNames.h"
#include "platform/render/pictureCache.h"
#include "platform/render/pngWriter.h"
#include "platform/render/renderCore.h"
#include "platform/sound/soundCore.h"
#include "platform/stopSignal.h"
#include "platform/headless/traceFormat.h"

namespace komorebi {

namespace {

// The virtual clock starts far from 0, as a real clock would, so the first
// frame does not sleep.
constexpr int clockStart = 100000;

// Only the low 24 bits are printed, as six lowercase hex digits, so alpha or other high bits never
// reach the trace. For example 0x12ABCDEF becomes "abcdef". Six digits and the terminator fit the
// eight-byte buffer.
std::string rgbText(unsigned colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%06x", colour & 0xFFFFFF);
    return text;
}

}  // namespace

namespace {
// The keys the game itself answers.
constexpr int keyNameEscape = keys::escape;
constexpr int keyNameM = keys::letter('m');
constexpr int keyNameF = keys::letter('f');

// Gives the host-key bit for M (mute) or F (fast forward) and 0 for any other key. Callers can
// therefore OR the result in for every key without testing it first.
unsigned hostBitOf(int key) {
    if (key == keyNameM) return 1U << static_cast<unsigned>(hostKey::mute);
    if (key == keyNameF) return 1U << static_cast<unsigned>(hostKey::fastForward);
    return 0;
}
}  // namespace

// Delegates with default options: rendering on, tracing off, every frame drawn.
headlessPlatform::headlessPlatform() : headlessPlatform(options{}) {}

// The line-file table is made here because the file methods use lines_ without testing it. The
// clock starts at clockStart rather than 0.
headlessPlatform::headlessPlatform(options opts) : opts_(opts), lines_(std::make_unique<lineFileTable>()) {
    clock_ = clockStart;
}

// shutDown returns at once when nothing is set up, so destroying a platform that was already shut
// down records nothing and frees nothing.
headlessPlatform::~headlessPlatform() { shutDown(); }

// Each line is the current frame number, a space, then the op text. At frame 3, "present" becomes
// "3 present". With a sink set, the line goes only to the sink and trace_ stays as it was.
void headlessPlatform::record(const std::string& opAndArgs) {
    if (!opts_.trace) return;
    if (traceSink_) traceSink_(std::to_string(frame_) + ' ' + opAndArgs);
    else trace_.push_back(std::to_string(frame_) + ' ' + opAndArgs);
}

// Handles that were never loaded, or were already deleted, appear in the trace as "-".
std::string headlessPlatform::imageName(int handle) const {
    const auto found = images_.find(handle);
    return found == images_.end() ? std::string("-") : found->second;
}

std::string headlessPlatform::soundName(int handle) const {
    const auto found = sounds_.find(handle);
    return found == sounds_.end() ? std::string("-") : found->second;
}

void headlessPlatform::setWindowedMode(bool windowed) {
    if (opts_.trace) record(std::string("setWindowedMode ") + (windowed ? "1" : "0"));
}
void headlessPlatform::setLogOutput(bool on) {
    if (opts_.trace) record(std::string("setLogOutput ") + (on ? "1" : "0"));
}
void headlessPlatform::setWindowTitle(const std::string& utf8Title) {
    if (opts_.trace) record("setWindowTitle " + hexBytes(utf8Title));
}

// The RGB888 surface of screen size is made only when rendering is on and none exists yet, so a
// second call reuses it. If the surface cannot be made, the result is -1 and render_ stays unset.
// The sound core is made whether or not rendering is on.
int headlessPlatform::initialise() {
    if (opts_.trace) record("initialise");
    if (opts_.render && surface_ == nullptr) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, screenWidth, screenHeight, 32, SDL_PIXELFORMAT_RGB888);
        if (surface_ == nullptr) return -1;
        render_ = std::make_unique<renderCore>(surface_);
    }
    if (!audio_) audio_ = std::make_unique<soundCore>(true);
    return 0;
}

void headlessPlatform::shutDown() {
    // This early return keeps a second shutDown, or the destructor after one, from tracing again
    // or freeing the surface twice.
    if (!render_ && !audio_ && surface_ == nullptr) return;
    if (opts_.trace) record("shutDown");
    render_.reset();
    audio_.reset();
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    // With surface_ null, presentedPixel answers 0 and writePresented reports that nothing was
    // drawn.
    surface_ = nullptr;
}

void headlessPlatform::selectBackBuffer(drawTarget target) {
    if (opts_.trace) record("selectBackBuffer " + std::to_string(static_cast<int>(target)));
}

void headlessPlatform::applyEvents() {
    // Frames only go up, one at a time: a cursor finds this frame's events without a search.
    while (nextEvent_ != script_.end() && nextEvent_->first < frame_) ++nextEvent_;
    // All events of this frame are applied in multimap order, which keeps insertion order for
    // equal frames. So a press then a release on one frame leaves the button up.
    for (; nextEvent_ != script_.end() && nextEvent_->first == frame_; ++nextEvent_) {
        const inputEvent& event = nextEvent_->second;
        switch (event.what) {
        case inputEvent::type::mouse:
            input_.mouseX = event.x;
            input_.mouseY = event.y;
            break;
        case inputEvent::type::press: input_.buttons |= event.button; break;
        case inputEvent::type::release:
            input_.buttons &= ~event.button;
            // A button release, like any key down, counts as a press of the skip host key for this
            // frame only.
            input_.hostPressed |= 1U << static_cast<unsigned>(hostKey::skip);
            break;
        case inputEvent::type::keyDown:
            // Space is kept in its own flag, not in the key table that keyDown reads through
            // keyHeld.
            if (event.key == keySpace) input_.space = true;
            else input_.setKey(event.key, true);
            // Escape raises the pause pulse, which processMessages clears before applying the next
            // frame's events.
            if (event.key == keyNameEscape) input_.pausePulse = true;
            // Every key down sets the skip bit. M and F also set their own pressed and held bits,
            // and keyUp clears only the held bit.
            input_.hostPressed |= hostBitOf(event.key) | (1U << static_cast<unsigned>(hostKey::skip));
            input_.hostHeld |= hostBitOf(event.key);
            break;
        case inputEvent::type::keyUp:
            if (event.key == keySpace) input_.space = false;
            else input_.setKey(event.key, false);
            input_.hostHeld &= ~hostBitOf(event.key);
            break;
        // Notches add up until takeWheel collects them. The signed count travels in the event's
        // key field.
        case inputEvent::type::wheel: input_.wheel += event.key; break;
        case inputEvent::type::close: closeRequested_ = true; break;
        case inputEvent::type::focusLost:
            // As the window backend: what was held is let go, and play pauses.
            input_.buttons = 0;
            input_.keys.fill(false);
            input_.space = false;
            input_.hostHeld = 0;
            input_.pausePulse = true;
            break;
        case inputEvent::type::focusGained: break;
        case inputEvent::type::minimise:
            input_.minimised = true;
            input_.pausePulse = true;
            break;
        case inputEvent::type::restore: input_.minimised = false; break;
        }
    }
}

// The order matters. The frame counter rises first, so events scripted for frame F apply in the
// call that makes frame_ F. The one-frame pulses are cleared before the events, so this frame's
// events can set them again.
int headlessPlatform::processMessages() {
    ++frame_;
    // With a limit of 5, the sixth call sees frame 6 > 5 and returns 1 without applying any events
    // or clearing the pulses.
    if (frameLimit_ >= 0 && frame_ > frameLimit_) {
        if (opts_.trace) record("processMessages 1");
        return 1;
    }
    input_.pausePulse = false;
    input_.hostPressed = 0;
    applyEvents();
    // A stop signal, or a screenshot that could not be written: the run ends here, as by a window close.
    if (stopSignalReceived() != 0 || !shotError_.empty()) closeRequested_ = true;
    // Drawing work happens only with a renderer and either everyFrame or a shot booked for this
    // frame. Tracing does not depend on this.
    renderThisFrame_ = render_ && (opts_.everyFrame || shots_.count(frame_) != 0);
    if (opts_.trace) record("processMessages " + std::to_string(closeRequested_ ? 1 : 0));
    // closeRequested_ stays set until keepOpen clears it, so every later call also returns 1.
    return closeRequested_ ? 1 : 0;
}

void headlessPlatform::keepOpen() {
    // A close request is withdrawn unless a stop signal arrived. A pending screenshot error sets
    // it again at the next processMessages.
    if (stopSignalReceived() == 0) closeRequested_ = false;
}

// The screen is cleared only on frames that are drawn, and the call always reports 0.
int headlessPlatform::clearScreen() {
    if (opts_.trace) record("clearScreen");
    if (renderThisFrame_) render_->clear();
    return 0;
}

void headlessPlatform::present() {
    if (opts_.trace) record("present");
    // finishFrame runs every frame while a renderer exists, even on frames that are not drawn.
    if (render_) render_->finishFrame();
    // A shot booked for this frame saves the surface as presented. Only the first failure is kept,
    // and processMessages then ends the run at the next frame. With rendering off there is no
    // surface, so no shot is attempted.
    if (const auto shot = shots_.find(frame_); shot != shots_.end() && surface_ != nullptr) {
        const std::string problem = writePresented(shot->second);
        if (problem.empty()) shotsWritten_.insert(frame_);
        else if (shotError_.empty()) shotError_ = problem;
    }
}

// Reading the clock never moves it. Only sleepMs and setClock do, so time passes in sleeps alone.
int headlessPlatform::currentTimeMs() {
    if (opts_.trace) record("currentTime " + std::to_string(clock_));
    return clock_;
}

void headlessPlatform::sleepMs(int ms) {
    if (opts_.trace) record("sleep " + std::to_string(ms));
    // The sum is formed in unsigned arithmetic and masked to 31 bits, so the clock wraps to small
    // non-negative values instead of overflowing int. For example, 0x7FFFFFF0 plus 0x20 gives
    // 0x10.
    clock_ = static_cast<int>((static_cast<unsigned>(clock_) + static_cast<unsigned>(ms)) & 0x7FFFFFFFU);
}

// Nothing is shown. Caption and text are traced as hex so that any bytes survive, and they are
// kept for lastMessageCaption and lastMessageText.
void headlessPlatform::messageBox(const std::string& utf8Caption, const std::string& utf8Text) {
    if (opts_.trace) record("messageBox " + hexBytes(utf8Caption) + ' ' + hexBytes(utf8Text));
    caption_ = utf8Caption;
    message_ = utf8Text;
}

void headlessPlatform::showMouseCursor(int on) {
    if (opts_.trace) record("showCursor " + std::to_string(on));
}

// The position is the last one set by a scripted mouse event or setMouse.
void headlessPlatform::getMousePosition(int& x, int& y) {
    x = input_.mouseX;
    y = input_.mouseY;
    if (opts_.trace) record("getMousePosition " + std::to_string(x) + ' ' + std::to_string(y));
}

int headlessPlatform::getMouseButtons() {
    if (opts_.trace) record("getMouseButtons " + std::to_string(input_.buttons));
    return input_.buttons;
}

// Both read the bits applyEvents sets. A pressed bit lasts one frame; a held bit lasts until key
// up or focus loss.
bool headlessPlatform::hostKeyPressed(hostKey key) { return input_.hostKeyPressed(key); }
bool headlessPlatform::hostKeyHeld(hostKey key) { return input_.hostKeyHeld(key); }

// The answer comes from the key table filled by scripted keydown and keyup events. The code and
// the 0 or 1 result are traced together.
int headlessPlatform::keyDown(int keyCode) {
    const int down = input_.keyHeld(keyCode) ? 1 : 0;
    if (opts_.trace) record("keyDown " + std::to_string(keyCode) + ' ' + std::to_string(down));
    return down;
}

// The notches are traced after they are taken, so the trace shows exactly what the game received.
int headlessPlatform::takeWheel() {
    const int notches = input_.takeWheel();
    if (opts_.trace) record("takeWheel " + std::to_string(notches));
    return notches;
}

// The trace shows the colour as six hex digits through rgbText. The renderer gets the colour value
// unmasked, together with alpha.
void headlessPlatform::drawBox(int left, int top, int right, int bottom, unsigned colour, int alpha) {
    if (opts_.trace)
        record("drawBox " + std::to_string(left) + ' ' + std::to_string(top) + ' ' + std::to_string(right) + ' ' +
               std::to_string(bottom) + ' ' + rgbText(colour) + ' ' + std::to_string(alpha));
    if (renderThisFrame_ && render_) render_->fillBox(left, top, right, bottom, colour, alpha);
}

// Handles come from nextImage_, start at 1 and are never reused. With a renderer, each handle maps
// to the renderer's own handle in renderHandles_. Without one, the picture only has to load into
// the fileBytes_ scratch. Its handle then has no renderer entry, so draws with it only trace.
// Failure gives -1 and a "-" in the trace.
int headlessPlatform::loadImage(const std::string& path) {
    int handle = -1;
    // Only a regular PNG file of a sane declared size reaches a decoder.
    const bool acceptable = pictureFileProblem(path).empty();
    if (acceptable && render_) {
        const int inner = render_->loadImage(path);
        if (inner != -1) {
            handle = nextImage_++;
            renderHandles_[handle] = inner;
        }
    } else if (acceptable && !render_ && loadPicture(path, fileBytes_) != nullptr) {
        handle = nextImage_++;
    }
    if (handle != -1) images_[handle] = path;
    if (opts_.trace) record("loadImage " + (handle == -1 ? std::string("-") : path));
    return handle;
}

void headlessPlatform::deleteImage(int handle) {
    // The trace line is made before the erase, so the path can still be named. An unknown handle
    // only traces "-", because every lookup and erase is by key.
    if (opts_.trace) record("deleteImage " + imageName(handle));
    if (render_) {
        if (const auto found = renderHandles_.find(handle); found != renderHandles_.end()) {
            render_->deleteImage(found->second);
            renderHandles_.erase(found);
        }
    }
    images_.erase(handle);
}

// A handle with no renderer entry, because rendering is off or the image was never loaded, is
// traced but not drawn.
void headlessPlatform::drawImage(int left, int top, int handle, int transparent) {
    if (opts_.trace)
        record("drawImage " + imageName(handle) + ' ' + std::to_string(left) + ' ' + std::to_string(top) + ' ' +
           std::to_string(transparent));
    if (renderThisFrame_) {
        if (const auto found = renderHandles_.find(handle); found != renderHandles_.end())
            render_->drawImage(left, top, found->second, transparent != 0);
    }
}

// A nonzero transparent value becomes true for the renderer, as in drawImage.
void headlessPlatform::drawStretched(int left, int top, int right, int bottom, int handle, int transparent) {
    if (opts_.trace)
        record("drawStretched " + imageName(handle) + ' ' + std::to_string(left) + ' ' + std::to_string(top) + ' ' +
           std::to_string(right) + ' ' + std::to_string(bottom) + ' ' + std::to_string(transparent));
    if (renderThisFrame_) {
        if (const auto found = renderHandles_.find(handle); found != renderHandles_.end())
            render_->drawStretched(left, top, right, bottom, found->second, transparent != 0);
    }
}

void headlessPlatform::drawRegion(float left, float top, int srcX, int srcY, int width, int height, int handle,
                                  int transparent, int mirror) {
    // The most frequent call of all: with neither trace nor drawing it returns at once.
    if (opts_.trace || renderThisFrame_)
        traceAndDrawRegion(left, top, srcX, srcY, width, height, handle, transparent, mirror);
}

// This is split from drawRegion so the cheap test stays in the caller. Positions use formatFloat,
// so equal floats always give equal trace text.
void headlessPlatform::traceAndDrawRegion(float left, float top, int srcX, int srcY, int width, int height, int handle,
                                          int transparent, int mirror) {
    if (opts_.trace) {
        record("drawRegion " + imageName(handle) + ' ' + formatFloat(left) + ' ' + formatFloat(top) + ' ' +
               std::to_string(srcX) + ' ' + std::to_string(srcY) + ' ' + std::to_string(width) + ' ' +
               std::to_string(height) + ' ' + std::to_string(transparent) + ' ' + std::to_string(mirror));
    }
    if (renderThisFrame_) {
        if (const auto found = renderHandles_.find(handle); found != renderHandles_.end())
            render_->drawRegion(left, top, srcX, srcY, width, height, found->second, transparent != 0, mirror != 0);
    }
}

// The edge colour takes no part in tracing or drawing. The text bytes are traced as hex, since
// they are not UTF-8.
void headlessPlatform::drawText(int x, int y, const std::string& cp932, unsigned colour, unsigned edgeColour) {
    (void)edgeColour;
    if (opts_.trace)
        record("drawText " + std::to_string(x) + ' ' + std::to_string(y) + ' ' + rgbText(colour) + ' ' +
               hexBytes(cp932));
    if (renderThisFrame_ && render_) render_->drawText(x, y, cp932, colour);
}

// Sound handles come from the sound core itself, unlike image handles. The result is -1 when there
// is no sound core or the load fails.
int headlessPlatform::loadSound(const std::string& path) {
    int handle = audio_ ? audio_->load(path) : -1;
    if (handle != -1) sounds_[handle] = path;
    if (opts_.trace) record("loadSound " + (handle == -1 ? std::string("-") : path));
    return handle;
}

// Only traced: nothing plays, and the mode is written as its number.
void headlessPlatform::playSound(int handle, soundMode mode, bool fromStart) {
    if (opts_.trace) record("playSound " + soundName(handle) + ' ' + std::to_string(static_cast<int>(mode)));
    (void)fromStart;  // silent: nothing to restart
}

void headlessPlatform::stopSound(int handle) {
    if (opts_.trace) record("stopSound " + soundName(handle));
}

void headlessPlatform::setSoundVolume(int volume, int handle) {
    if (opts_.trace) record("setVolume " + soundName(handle) + ' ' + std::to_string(volume));
}

// The path is forgotten together with the sound core's entry, so loadedSoundCount stays in step.
void headlessPlatform::deleteSound(int handle) {
    if (opts_.trace) record("deleteSound " + soundName(handle));
    if (audio_) audio_->remove(handle);
    sounds_.erase(handle);
}

// Both the sound core and the path map are emptied, leaving loadedSoundCount at 0.
void headlessPlatform::deleteAllSounds() {
    if (opts_.trace) record("deleteAllSounds");
    if (audio_) audio_->removeAll();
    sounds_.clear();
}

// Traced in the same form as playSound, with the path in place of a handle name, so both kinds of
// play read alike in a trace.
void headlessPlatform::playEffect(const std::string& path, int volume) {
    (void)volume;
    if (opts_.trace) record("playSound " + path + ' ' + std::to_string(static_cast<int>(soundMode::once)));
}

// Here 0 means failure, unlike -1 for images and sounds. Only opened files count in openFileCount.
int headlessPlatform::openFile(const std::string& path) {
    const int handle = lines_->open(path);
    if (handle != 0) files_[handle] = path;
    if (opts_.trace) record("openFile " + (handle == 0 ? std::string("-") : path));
    return handle;
}

// The table's close result is returned even for a handle this platform never recorded, which
// traces as "-".
int headlessPlatform::closeFile(int handle) {
    const auto found = files_.find(handle);
    if (opts_.trace) record("closeFile " + (found == files_.end() ? std::string("-") : found->second));
    if (found != files_.end()) files_.erase(found);
    return lines_->close(handle);
}

int headlessPlatform::endOfFile(int handle) { return lines_->endOfFile(handle); }

// Reading goes straight to the line-file table and is never traced.
int headlessPlatform::readLine(char* buffer, int capacity, int handle) {
    return lines_->readLine(buffer, capacity, handle);
}

// Outside the screen, or with no surface, the answer is 0, the same as black. Rows are found by
// pitch because they may be padded. Pixel (2,1) is element 2 of the row at pixels + 1 × pitch,
// with its top byte masked off.
std::uint32_t headlessPlatform::presentedPixel(int x, int y) const {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= screenWidth || y >= screenHeight) return 0;
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
    return row[x] & 0xFFFFFF;
}

// With no surface there is nothing to save, and this is reported in the same "cannot write FILE:
// REASON" form.
std::string headlessPlatform::writePresented(const std::string& pngPath) const {
    if (surface_ == nullptr) return "cannot write " + pngPath + ": nothing drawn";
    return writeSurfacePng(surface_, pngPath);
}

}  // namespace komorebi
