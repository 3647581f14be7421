// SPDX-License-Identifier: MIT
// A replay played in the page: input and clock come from the script on a virtual clock, as in
// the simulator, so a whole game runs as fast as the browser allows; the pictures, files and
// the window are the page's own. Every few frames one is shown and the page gets its turn.
#pragma once

#include <string>

#include "platform/headless/headlessPlatform.h"
#include "platform/platform.h"

namespace komorebi {

// Splits every platform call between two backends. Input, the clock, frame counting and closing go
// to the headless script_. Windows, files, sounds and loading go to the shown platform. Drawing
// calls reach it only on the frames that drawn() picks.
class replayPlatform : public platform {
public:
    // shownEvery: one frame in so many is drawn on the page.
    replayPlatform(platform& shown, const std::string& script, int shownEvery);

    // The frame count that drawn() tests comes from the script's platform, not from the page.
    int frame() const { return script_.frame(); }
    void requestClose() { script_.requestClose(); }
    // The limit is held by the script's platform, which also counts the frames it is measured
    // against.
    void setFrameLimit(int lastFrame) { script_.setFrameLimit(lastFrame); }

    void setWindowedMode(bool windowed) override { shown_.setWindowedMode(windowed); }
    void setLogOutput(bool on) override { shown_.setLogOutput(on); }
    void setWindowTitle(const std::string& utf8Title) override { shown_.setWindowTitle(utf8Title); }
    int initialise() override;
    void shutDown() override;
    // Not gated by drawn(): the shown platform receives every target choice, including those made
    // on frames whose drawing is skipped.
    void selectBackBuffer(drawTarget target) override { shown_.selectBackBuffer(target); }
    int processMessages() override;
    // The script's platform decides whether the run stays open, since processMessages returns its
    // answer.
    void keepOpen() override { script_.keepOpen(); }
    int clearScreen() override;
    void present() override;
    void presentUnseen() override;
    // Time is the script's virtual clock, and sleepMs goes to the same clock, so both stay in step
    // with the script.
    int currentTimeMs() override { return script_.currentTimeMs(); }
    void sleepMs(int ms) override { script_.sleepMs(ms); }
    void messageBox(const std::string& utf8Caption, const std::string& utf8Text) override {
        shown_.messageBox(utf8Caption, utf8Text);
    }
    void showMouseCursor(int on) override { shown_.showMouseCursor(on); }
    // Every input read in this group comes from the script, so the page's own mouse and keys never
    // reach the game.
    void getMousePosition(int& x, int& y) override { script_.getMousePosition(x, y); }
    int getMouseButtons() override { return script_.getMouseButtons(); }
    int keyDown(int keyCode) override { return script_.keyDown(keyCode); }
    int takeWheel() override { return script_.takeWheel(); }
    bool hostKeyPressed(hostKey key) override { return script_.hostKeyPressed(key); }
    bool hostKeyHeld(hostKey key) override { return script_.hostKeyHeld(key); }
    void setSoundLevels(int musicPercent, int soundPercent) override { shown_.setSoundLevels(musicPercent, soundPercent); }
    void setWindowChoice(const windowChoice& choice) override { shown_.setWindowChoice(choice); }
    windowChoice currentWindowChoice() override { return shown_.currentWindowChoice(); }
    bool showErrorScreen(const std::string& utf8Caption, const std::string& utf8Text) override {
        return shown_.showErrorScreen(utf8Caption, utf8Text);
    }
    // Images, sounds and files load on every frame, drawn or not, so a handle is ready whichever
    // later frame draws or plays it.
    int loadImage(const std::string& path) override { return shown_.loadImage(path); }
    void deleteImage(int handle) override { shown_.deleteImage(handle); }
    void drawImage(int left, int top, int handle, int transparent) override;
    void drawStretched(int left, int top, int right, int bottom, int handle, int transparent) override;
    void drawRegion(float left, float top, int srcX, int srcY, int width, int height, int handle, int transparent,
                    int mirror) override;
    void drawText(int x, int y, const std::string& cp932, unsigned colour, unsigned edgeColour) override;
    void drawBox(int left, int top, int right, int bottom, unsigned colour, int alpha) override;
    int loadSound(const std::string& path) override { return shown_.loadSound(path); }
    // Sounds play on the page on every frame, including the frames that are not drawn.
    void playSound(int handle, soundMode mode, bool fromStart) override { shown_.playSound(handle, mode, fromStart); }
    void stopSound(int handle) override { shown_.stopSound(handle); }
    void setSoundVolume(int volume, int handle) override { shown_.setSoundVolume(volume, handle); }
    void deleteSound(int handle) override { shown_.deleteSound(handle); }
    void deleteAllSounds() override { shown_.deleteAllSounds(); }
    void playEffect(const std::string& path, int volume) override { shown_.playEffect(path, volume); }
    int openFile(const std::string& path) override { return shown_.openFile(path); }
    int closeFile(int handle) override { return shown_.closeFile(handle); }
    int endOfFile(int handle) override { return shown_.endOfFile(handle); }
    int readLine(char* buffer, int capacity, int handle) override { return shown_.readLine(buffer, capacity, handle); }

private:
    // True when the frame number is a multiple of shownEvery_. For example, with 8, frames 0, 8
    // and 16 are drawn and the seven frames between each pair are skipped.
    bool drawn() const { return script_.frame() % shownEvery_ == 0; }

    // Not owned; it must outlive this object, since every shown call goes through it.
    platform& shown_;
    // Built with rendering and every-frame behaviour switched off, and never initialised, so it
    // reads the script without opening a device of its own.
    headlessPlatform script_;
    // At least 1, because the constructor lifts zero or negative values; this keeps the modulo in
    // drawn() valid.
    int shownEvery_;
};

}  // namespace komorebi
