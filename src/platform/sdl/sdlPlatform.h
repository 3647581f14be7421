// SPDX-License-Identifier: MIT
// The real backend: a window, the mouse, the keyboard and the sound device.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/files/lineFile.h"
#include "platform/input/inputState.h"
#include "platform/platform.h"

// Only pointers to these SDL types appear here, so their declarations are enough; initialise
// creates window_ and renderer_ from them.
struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace komorebi {

// Both cores are built in initialise: renderCore draws through renderer_, and soundCore is opened
// with a real device (silent set to false).
class renderCore;
class soundCore;

// Each step of initialise can fail with -1: SDL's start, a fallback offscreen or dummy video
// driver the player did not ask for, the window, every renderer, or the lack of a sound device. A
// renderer that is OpenGL on a software rasteriser, or any renderer when /dev/dri is absent, gives
// way to SDL's software renderer unless KOMOREBI_RENDERER names one.
class sdlPlatform : public platform {
public:
    // Called with each frame's input state after processMessages (recording).
    struct inputObserver {
        virtual ~inputObserver() = default;
        // enter: Return held (it ends the lives screen early, so a replay must hold it too).
        virtual void frameInput(int mouseX, int mouseY, int buttons, bool space, bool enter) = 0;
    };

    sdlPlatform();
    ~sdlPlatform() override;
    void setInputObserver(inputObserver* observer) { observer_ = observer; }
    // Empty until initialise has a renderer, then SDL's name for the one actually in use, so it
    // reports a software fallback.
    const std::string& rendererName() const { return rendererName_; }

    void setWindowedMode(bool windowed) override;
    void setLogOutput(bool on) override;
    void setWindowTitle(const std::string& utf8Title) override;
    // With no size remembered, the window is the largest whole multiple of the logical screen
    // within 90% of the usable bounds of the display under the pointer; for example, 1920 x 1040
    // usable bounds give 1728 x 936, so the scale stops at 2 (1280 x 960).
    int initialise() override;
    void shutDown() override;
    void selectBackBuffer(drawTarget target) override;
    int processMessages() override;
    void keepOpen() override;
    int clearScreen() override;
    void present() override;
    void presentUnseen() override;
    int currentTimeMs() override;
    void sleepMs(int ms) override;
    void messageBox(const std::string& utf8Caption, const std::string& utf8Text) override;
    void showMouseCursor(int on) override;
    void getMousePosition(int& x, int& y) override;
    int getMouseButtons() override;
    int keyDown(int keyCode) override;
    int takeWheel() override;
    void drawBox(int left, int top, int right, int bottom, unsigned colour, int alpha) override;
    int loadImage(const std::string& path) override;
    void deleteImage(int handle) override;
    void drawImage(int left, int top, int handle, int transparent) override;
    void drawStretched(int left, int top, int right, int bottom, int handle, int transparent) override;
    void drawRegion(float left, float top, int srcX, int srcY, int width, int height, int handle, int transparent,
                    int mirror) override;
    void drawText(int x, int y, const std::string& cp932, unsigned colour, unsigned edgeColour) override;
    int loadSound(const std::string& path) override;
    void playSound(int handle, soundMode mode, bool fromStart) override;
    void stopSound(int handle) override;
    void setSoundVolume(int volume, int handle) override;
    void deleteSound(int handle) override;
    void deleteAllSounds() override;
    void playEffect(const std::string& path, int volume) override;
    int openFile(const std::string& path) override;
    int closeFile(int handle) override;
    int endOfFile(int handle) override;
    int readLine(char* buffer, int capacity, int handle) override;
    bool hostKeyPressed(hostKey key) override;
    bool hostKeyHeld(hostKey key) override;
    void setSoundLevels(int musicPercent, int soundPercent) override;
    // Only stores the choice; initialise reads its size and fullscreen flag when the window opens,
    // so a call made afterwards does not resize it.
    void setWindowChoice(const windowChoice& choice) override { choice_ = choice; }
    // Fullscreen is read from the live window, and a windowed size is reported only when it
    // differs from the size it opened at; otherwise the stored size stays.
    windowChoice currentWindowChoice() override;
    bool showErrorScreen(const std::string& utf8Caption, const std::string& utf8Text) override;

private:
    void handleEvent(const SDL_Event& event, int& pressedNow, bool& spacePressedNow);
    void waitWhileMinimised();
    // Reads the window's current flag and switches between desktop fullscreen and windowed.
    void toggleFullscreen();
    void updateMouse(int windowX, int windowY);

    std::string title_ = "komorebi";
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string rendererName_;
    std::unique_ptr<renderCore> render_;
    std::unique_ptr<soundCore> audio_;
    lineFileTable files_;
    inputObserver* observer_ = nullptr;
    bool started_ = false;
    bool closing_ = false;
    inputState input_;
    std::array<bool, 256> lateKeyRelease_{};  // let go in the poll that pressed them
    std::array<bool, 256> keysPressedNow_{};  // pressed in the current poll
    int lateRelease_ = 0;  // buttons released in the poll that pressed them
    bool lateSpaceRelease_ = false;
    // Percentages handed to audio_ at the end of initialise; soundCore clamps them to 0..100.
    int musicLevel_ = 100;
    int soundLevel_ = 100;
    windowChoice choice_;
    // The size just after creation, which SDL may have adjusted; currentWindowChoice compares
    // against it so that an untouched window's size is not remembered.
    int openedWidth_ = 0;
    int openedHeight_ = 0;
};

}  // namespace komorebi
