// SPDX-License-Identifier: MIT
// The only door from the game to the machine: window, drawing, input,
// sound, time and files. Game code includes this header and nothing of SDL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace komorebi {

// Mouse button bits as getMouseButtons reports them.
inline constexpr int mouseLeft = 1;
inline constexpr int mouseRight = 2;
inline constexpr int mouseMiddle = 4;
// Key code of the space bar for keyDown.
inline constexpr int keySpace = 57;

// Keys the game answers itself, on any screen. They are neither traced nor
// recorded: none of them changes what a frame of play does.
// skip: any key pressed or mouse button let go (skips the logo).
enum class hostKey { mute, fastForward, skip };

// How playSound plays a sound; the numbers are the ones the trace shows.
enum class soundMode { once = 1, loop = 3 };
// Where drawing goes: the back buffer, shown by present (the trace shows -2).
enum class drawTarget { backBuffer = -2 };

// How the window opens: the player's remembered choice.
struct windowChoice {
    bool fullscreen = false;
    int width = 0;  // 0: scaled for the display, as on a first launch
    int height = 0;
};

class platform {
public:
    virtual ~platform() = default;

    // Start-up and shut-down.
    virtual void setWindowedMode(bool windowed) = 0;
    virtual void setLogOutput(bool on) = 0;
    virtual void setWindowTitle(const std::string& utf8Title) = 0;
    virtual int initialise() = 0;  // -1 on failure
    virtual void shutDown() = 0;
    virtual void selectBackBuffer(drawTarget target) = 0;

    // Frame.
    virtual int processMessages() = 0;  // non-zero: the window is closing
    // Turns down the close the window asked for (a stop signal still ends the program).
    virtual void keepOpen() {}
    virtual int clearScreen() = 0;      // non-zero on failure
    virtual void present() = 0;
    // Ends a frame that is not to be seen (fast-forward): its drawing is finished, not shown.
    virtual void presentUnseen() { present(); }
    virtual int currentTimeMs() = 0;  // 31-bit milliseconds
    virtual void sleepMs(int ms) = 0;
    virtual void messageBox(const std::string& utf8Caption, const std::string& utf8Text) = 0;

    // Input.
    virtual void showMouseCursor(int on) = 0;
    virtual void getMousePosition(int& x, int& y) = 0;
    virtual int getMouseButtons() = 0;  // held: mouseLeft | mouseRight | mouseMiddle
    virtual int keyDown(int keyCode) = 0;
    // Wheel notches turned since the last call, away from the user positive.
    virtual int takeWheel() { return 0; }

    // The game's own keys: pressed during the last processMessages, and held now.
    virtual bool hostKeyPressed(hostKey) { return false; }
    virtual bool hostKeyHeld(hostKey) { return false; }

    // The player's preferences; backends without a window or device ignore them.
    virtual void setSoundLevels(int /*musicPercent*/, int /*soundPercent*/) {}
    virtual void setWindowChoice(const windowChoice&) {}  // before initialise
    virtual windowChoice currentWindowChoice() { return {}; }
    // Shows a fatal error in the game's window until it is closed; false when
    // there is no window to show it in.
    virtual bool showErrorScreen(const std::string& /*utf8Caption*/, const std::string& /*utf8Text*/) { return false; }

    // Pictures. Handles are positive; -1 means the load failed.
    virtual int loadImage(const std::string& path) = 0;
    virtual void deleteImage(int handle) = 0;
    virtual void drawImage(int left, int top, int handle, int transparent) = 0;
    virtual void drawStretched(int left, int top, int right, int bottom, int handle, int transparent) = 0;
    virtual void drawRegion(float left, float top, int srcX, int srcY, int width, int height, int handle,
                            int transparent, int mirror) = 0;
    // 0xRRGGBB, each part cut to its low byte; the same in every backend.
    unsigned colourFromRgb(int red, int green, int blue) const {
        return (static_cast<unsigned>(red & 0xFF) << 16) | (static_cast<unsigned>(green & 0xFF) << 8) |
               static_cast<unsigned>(blue & 0xFF);
    }
    // Text is CP932 bytes, drawn as they are.
    virtual void drawText(int x, int y, const std::string& cp932, unsigned colour, unsigned edgeColour) = 0;
    // A box of one colour over [left, right) x [top, bottom); alpha 255 is opaque.
    virtual void drawBox(int left, int top, int right, int bottom, unsigned colour, int alpha) {
        (void)left, (void)top, (void)right, (void)bottom, (void)colour, (void)alpha;
    }

    // Sounds. fromStart: a sound already playing starts again (else it plays on).
    virtual int loadSound(const std::string& path) = 0;  // -1 on failure
    virtual void playSound(int handle, soundMode mode, bool fromStart) = 0;
    virtual void stopSound(int handle) = 0;
    virtual void setSoundVolume(int volume, int handle) = 0;
    virtual void deleteSound(int handle) = 0;
    virtual void deleteAllSounds() = 0;
    // A short sound played once over whatever plays, with no handle to keep:
    // volume 0-255 as setSoundVolume, under the player's sound level. The file
    // is read on its first use and kept; one that cannot be read stays silent.
    virtual void playEffect(const std::string& path, int volume) { (void)path, (void)volume; }

    // Files, read line by line. openFile returns 0 on failure.
    virtual int openFile(const std::string& path) = 0;
    virtual int closeFile(int handle) = 0;  // -1 on failure
    virtual int endOfFile(int handle) = 0;  // non-zero at the end
    // Reads one line into buffer (at most capacity-1 bytes, zero-terminated);
    // returns its length, 0 for an empty line, -1 at the end or when nothing was read.
    virtual int readLine(char* buffer, int capacity, int handle) = 0;
};

}  // namespace komorebi
