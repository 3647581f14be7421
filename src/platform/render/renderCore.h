// SPDX-License-Identifier: MIT
// Drawing shared by the window and the offscreen backends so that both draw the
// same pixels: pictures by handle, texts, and where a frame's drawing goes. A
// software target (the offscreen surface, or a window on SDL's software renderer)
// is drawn into a canvas by the frame composer: a picture's opaque pixels are
// copied row span by row span, its transparent ones skipped, and only pictures
// with translucent pixels go through SDL's blending. Other renderers get textures.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/decodedPicture.h"
#include "platform/render/frameComposer.h"
#include "platform/text/textPictures.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace komorebi {

class renderCore {
public:
    // Draws through the renderer; a software one gets a canvas put on it by finishFrame.
    explicit renderCore(SDL_Renderer* renderer);
    // Draws straight into the surface (32-bit, no alpha channel), e.g. an offscreen one.
    explicit renderCore(SDL_Surface* target);
    ~renderCore();
    renderCore(const renderCore&) = delete;
    renderCore& operator=(const renderCore&) = delete;

    int loadImage(const std::string& path);  // -1 on failure
    void deleteImage(int handle);
    bool hasImage(int handle) const { return images_.count(handle) != 0; }
    void clear();
    void drawImage(int left, int top, int handle, bool transparent);
    void drawStretched(int left, int top, int right, int bottom, int handle, bool transparent);
    void drawRegion(float left, float top, int srcX, int srcY, int width, int height, int handle, bool transparent,
                    bool mirror);
    void drawText(int x, int y, const std::string& cp932, unsigned colour);
    // colour is 0xRRGGBB; alpha 255 is opaque.
    void fillBox(int left, int top, int right, int bottom, unsigned colour, int alpha);
    // Completes the frame: call before presenting it or reading its pixels.
    void finishFrame();
    SDL_Renderer* renderer() const { return renderer_; }
    // Draws the offscreen target as the window's surface is drawn: band by band. Same
    // pixels; for tests.
    void composeTargetInBands(bool on) { targetInBands_ = on; }

private:
    struct picture {
        std::shared_ptr<decodedPicture> pixels;
        SDL_Texture* texture = nullptr;   // texture mode only
        SDL_Texture* mirrored = nullptr;  // texture mode only, made on first mirrored draw
    };

    bool canvasMode() const { return target_ != nullptr || software_; }
    void copy(picture& pic, pixelRect source, pixelRect target, bool transparent, bool mirror);
    void copyWithSdl(SDL_Surface* from, pixelRect source, pixelRect target, bool blend);
    void copyToRenderer(picture& pic, pixelRect source, pixelRect target, bool transparent, bool mirror);
    SDL_Surface* beginCanvas();
    void flush() { composer_.flush(canvas_, canvasShared_); }

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // the offscreen surface drawn into
    bool software_ = false;          // a software renderer: drawn through a canvas too
    SDL_Surface* canvas_ = nullptr;  // where this frame's drawing goes (null between frames on a window)
    bool canvasShared_ = false;      // the canvas is the window's surface, which X reads (or made so)
    bool targetInBands_ = false;
    SDL_Texture* stream_ = nullptr;      // a software renderer's canvas when the window is scaled (made then)
    SDL_Surface* streamView_ = nullptr;  // the locked stream as a surface
    bool locked_ = false;
    int framesShown_ = 0;  // counted up to 2
    frameComposer composer_;
    std::map<int, picture> images_;
    int nextHandle_ = 1;
    textPictures texts_;
    std::vector<unsigned char> fileBytes_;  // reused for every picture file read
};

}  // namespace komorebi
