// SPDX-License-Identifier: MIT
// The window backend's drawing, sound, clock and files; the window, its events and the
// error screen each have a file of their own.
#include "platform/sdl/sdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <string>

#include "platform/files/fileCheck.h"
#include "platform/render/renderCore.h"
#include "platform/sound/soundCore.h"

namespace komorebi {

sdlPlatform::sdlPlatform() = default;

// shutDown leaves every pointer null and started_ false, so running it here after an explicit call
// does nothing a second time.
sdlPlatform::~sdlPlatform() { shutDown(); }

// Both are accepted and ignored by this backend.
void sdlPlatform::setWindowedMode(bool) {}
void sdlPlatform::setLogOutput(bool) {}
// The title is kept for a window made later, and is applied at once to an open one.
void sdlPlatform::setWindowTitle(const std::string& utf8Title) {
    title_ = utf8Title;
    if (window_ != nullptr) SDL_SetWindowTitle(window_, title_.c_str());
}

void sdlPlatform::shutDown() {
    // What the player made of the window outlives it, to be remembered.
    if (window_ != nullptr) choice_ = currentWindowChoice();
    // Drawing and sound go before the renderer and window they use, and the renderer goes before
    // its window.
    render_.reset();
    audio_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (started_) {
        // TTF_Quit is called only when TTF was initialised.
        if (TTF_WasInit() != 0) TTF_Quit();
        IMG_Quit();
        SDL_Quit();
        started_ = false;
    }
}

void sdlPlatform::selectBackBuffer(drawTarget) {}

// The levels are stored even when no audio is open, and passed on when it is.
void sdlPlatform::setSoundLevels(int musicPercent, int soundPercent) {
    musicLevel_ = musicPercent;
    soundLevel_ = soundPercent;
    if (audio_) audio_->setLevels(musicPercent, soundPercent);
}

// Returns -1 when there is no renderCore yet, so nothing could be cleared.
int sdlPlatform::clearScreen() {
    if (render_ == nullptr) return -1;
    render_->clear();
    return 0;
}

// finishFrame has to come before SDL_RenderPresent, because it completes the frame's pending
// drawing.
void sdlPlatform::present() {
    if (render_) render_->finishFrame();
    if (renderer_ != nullptr) SDL_RenderPresent(renderer_);
}

// Completes the frame so its pixels can be read, without showing it.
void sdlPlatform::presentUnseen() {
    if (render_) render_->finishFrame();
}

// SDL_GetTicks is unsigned. Keeping the low 31 bits gives a non-negative int that wraps to 0 after
// 2^31 ms, about 24.8 days.
int sdlPlatform::currentTimeMs() { return static_cast<int>(SDL_GetTicks() & 0x7FFFFFFFU); }

// A zero or negative wait returns at once.
void sdlPlatform::sleepMs(int ms) {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

void sdlPlatform::showMouseCursor(int on) { SDL_ShowCursor(on != 0 ? SDL_ENABLE : SDL_DISABLE); }

void sdlPlatform::drawBox(int left, int top, int right, int bottom, unsigned colour, int alpha) {
    if (render_) render_->fillBox(left, top, right, bottom, colour, alpha);
}

// Returns -1 both without a renderCore and when pictureFileProblem reports anything; only
// otherwise does renderCore decode the file.
int sdlPlatform::loadImage(const std::string& path) {
    // Only a regular PNG file of a sane declared size reaches the decoder.
    if (!render_ || !pictureFileProblem(path).empty()) return -1;
    return render_->loadImage(path);
}
void sdlPlatform::deleteImage(int handle) {
    if (render_) render_->deleteImage(handle);
}
void sdlPlatform::drawImage(int left, int top, int handle, int transparent) {
    render_->drawImage(left, top, handle, transparent != 0);
}
void sdlPlatform::drawStretched(int left, int top, int right, int bottom, int handle, int transparent) {
    render_->drawStretched(left, top, right, bottom, handle, transparent != 0);
}
void sdlPlatform::drawRegion(float left, float top, int srcX, int srcY, int width, int height, int handle,
                             int transparent, int mirror) {
    render_->drawRegion(left, top, srcX, srcY, width, height, handle, transparent != 0, mirror != 0);
}
// The final argument is ignored, and the text is drawn in colour alone.
void sdlPlatform::drawText(int x, int y, const std::string& cp932, unsigned colour, unsigned) {
    render_->drawText(x, y, cp932, colour);
}

int sdlPlatform::loadSound(const std::string& path) { return audio_ ? audio_->load(path) : -1; }
void sdlPlatform::playSound(int handle, soundMode mode, bool fromStart) {
    if (audio_) audio_->play(handle, mode, fromStart);
}
void sdlPlatform::stopSound(int handle) {
    if (audio_) audio_->stop(handle);
}
void sdlPlatform::setSoundVolume(int volume, int handle) {
    if (audio_) audio_->setVolume(volume, handle);
}
void sdlPlatform::deleteSound(int handle) {
    if (audio_) audio_->remove(handle);
}
void sdlPlatform::deleteAllSounds() {
    if (audio_) audio_->removeAll();
}
void sdlPlatform::playEffect(const std::string& path, int volume) {
    if (audio_) audio_->playEffect(path, volume);
}

// File access goes straight to files_ and uses neither the window nor the renderer.
int sdlPlatform::openFile(const std::string& path) { return files_.open(path); }
int sdlPlatform::closeFile(int handle) { return files_.close(handle); }
int sdlPlatform::endOfFile(int handle) { return files_.endOfFile(handle); }
int sdlPlatform::readLine(char* buffer, int capacity, int handle) { return files_.readLine(buffer, capacity, handle); }

}  // namespace komorebi
