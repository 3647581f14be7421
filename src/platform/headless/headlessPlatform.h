// SPDX-License-Identifier: MIT
// Platform without window or sound device: a virtual clock advanced by
// sleeps, scripted input, offscreen software drawing and a trace of calls.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/files/lineFile.h"
#include "platform/input/inputScript.h"
#include "platform/input/inputState.h"
#include "platform/input/keyNames.h"
#include "platform/platform.h"

struct SDL_Surface;

namespace komorebi {

class renderCore;
class soundCore;

class headlessPlatform : public platform {
public:
    struct options {
        bool render = true;  // rasterise drawing; false keeps only the bookkeeping
        bool trace = false;  // keep a trace of every call
        bool everyFrame = true;  // with render: draw every frame, not only the shot frames
    };
    headlessPlatform();
    explicit headlessPlatform(options opts);
    ~headlessPlatform() override;

    // --- control from tests and the simulator ---
    // Events at frame F are applied when frame F starts (its processMessages).
    void setScript(std::multimap<int, inputEvent> script) {
        script_ = std::move(script);
        nextEvent_ = script_.begin();
    }
    void setMouse(int x, int y) { input_.mouseX = x; input_.mouseY = y; }
    void setButtons(int bits) { input_.buttons = bits; }
    void setSpace(bool down) { input_.space = down; }
    void requestClose() { closeRequested_ = true; }
    void setClock(int ms) { clock_ = ms; }
    // The window "closes" before frame N + 1 is run.
    void setFrameLimit(int lastFrame) { frameLimit_ = lastFrame; }
    // Frames whose back buffer is saved when presented (frame -> PNG path).
    void addShot(int frame, const std::string& pngPath) { shots_[frame] = pngPath; }
    int frame() const { return frame_; }  // 0 before the loop, then one per processMessages
    int clock() const { return clock_; }
    const std::vector<std::string>& trace() const { return trace_; }
    // With a sink every trace line goes to it as it is made, and trace() stays empty:
    // a long run's trace never piles up in memory.
    void setTraceSink(std::function<void(const std::string&)> sink) { traceSink_ = std::move(sink); }
    // The first screenshot that could not be written ("cannot write FILE: REASON"; the run
    // stops at the next frame), and the frames whose screenshot was written.
    const std::string& shotError() const { return shotError_; }
    const std::set<int>& shotsWritten() const { return shotsWritten_; }
    void clearTrace() { trace_.clear(); }
    std::string lastMessageCaption() const { return caption_; }
    std::string lastMessageText() const { return message_; }
    // Pixel of the last presented frame as 0xRRGGBB (render mode only).
    std::uint32_t presentedPixel(int x, int y) const;
    // Empty on success, else "cannot write FILE: REASON".
    std::string writePresented(const std::string& pngPath) const;
    int openFileCount() const { return static_cast<int>(files_.size()); }
    int loadedImageCount() const { return static_cast<int>(images_.size()); }
    int loadedSoundCount() const { return static_cast<int>(sounds_.size()); }

    // --- platform ---
    void setWindowedMode(bool windowed) override;
    void setLogOutput(bool on) override;
    void setWindowTitle(const std::string& utf8Title) override;
    int initialise() override;
    void shutDown() override;
    void selectBackBuffer(drawTarget target) override;
    int processMessages() override;
    void keepOpen() override;
    int clearScreen() override;
    void present() override;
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
    // Traced as a sound played once; nothing is decoded (the data check reads the files).
    void playEffect(const std::string& path, int volume) override;
    int openFile(const std::string& path) override;
    int closeFile(int handle) override;
    int endOfFile(int handle) override;
    int readLine(char* buffer, int capacity, int handle) override;
    bool hostKeyPressed(hostKey key) override;
    bool hostKeyHeld(hostKey key) override;
    bool minimised() const { return input_.minimised; }

    // Records "FRAME OP ARGS" when tracing. Callers test tracing first, so
    // that nothing is formatted when it is off.
    void record(const std::string& opAndArgs);

private:
    void applyEvents();
    void traceAndDrawRegion(float left, float top, int srcX, int srcY, int width, int height, int handle,
                            int transparent, int mirror);
    std::string imageName(int handle) const;
    std::string soundName(int handle) const;

    options opts_;
    std::unique_ptr<renderCore> render_;
    std::multimap<int, inputEvent> script_;
    std::multimap<int, inputEvent>::const_iterator nextEvent_ = script_.begin();
    std::map<int, std::string> shots_;
    std::vector<std::string> trace_;
    std::function<void(const std::string&)> traceSink_;
    std::string shotError_;
    std::set<int> shotsWritten_;
    std::map<int, std::string> images_;  // handle -> path
    std::map<int, std::string> sounds_;  // handle -> path
    std::map<int, int> renderHandles_;  // our handle -> renderer handle
    std::map<int, std::string> files_;  // handle -> path
    std::unique_ptr<lineFileTable> lines_;
    std::unique_ptr<soundCore> audio_;
    SDL_Surface* surface_ = nullptr;
    std::vector<unsigned char> fileBytes_;  // scratch for checking pictures without drawing
    int nextImage_ = 1;
    int frame_ = 0;
    int frameLimit_ = -1;
    int clock_ = 0;
    inputState input_;
    bool closeRequested_ = false;
    bool renderThisFrame_ = true;
    std::string caption_;
    std::string message_;
};

}  // namespace komorebi
