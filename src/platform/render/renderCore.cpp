// SPDX-License-Identifier: MIT
#include "platform/render/renderCore.h"

#include <SDL.h>

#include <cstddef>

#include "platform/render/pictureArena.h"
#include "platform/render/pictureCache.h"
#include "platform/screen.h"

namespace komorebi {

namespace {
// The canvas is 32-bit with no alpha channel and exactly one screen in size; beginCanvas only
// borrows the window's surface when that surface has this same format and size.
constexpr Uint32 canvasFormat = SDL_PIXELFORMAT_RGB888;
constexpr int canvasWidth = screenWidth;
constexpr int canvasHeight = screenHeight;
// Decoded size of every picture the game has, with some room: made ready ahead.
constexpr std::size_t picturesAhead = std::size_t{24} << 20;

// True when the w x h rectangle at (x, y) overlaps [0, areaW) x [0, areaH) by at least one pixel.
// For example, x = -10 and w = 10 gives x + w = 0, so it draws nothing.
bool intersects(int x, int y, int w, int h, int areaW, int areaH) {
    return w > 0 && h > 0 && x < areaW && y < areaH && x + w > 0 && y + h > 0;
}

// SDL's software renderer blends pixel by pixel; our canvas copies spans.
bool softwareRenderer(SDL_Renderer* renderer) {
    // If SDL cannot report on the renderer, it counts as not software, so pictures go through
    // textures.
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
}  // namespace

// texts_ gets no renderer when drawing goes through the canvas, so drawText there takes the
// surface branch.
renderCore::renderCore(SDL_Renderer* renderer)
    : renderer_(renderer), software_(softwareRenderer(renderer)), texts_(software_ ? nullptr : renderer) {}

// renderer_ stays null and software_ false; canvasMode() is still true because target_ is set.
renderCore::renderCore(SDL_Surface* target) : target_(target), texts_(nullptr) {}

renderCore::~renderCore() {
    for (auto& item : images_) {
        if (item.second.texture != nullptr) SDL_DestroyTexture(item.second.texture);
        if (item.second.mirrored != nullptr) SDL_DestroyTexture(item.second.mirrored);
    }
    // The stream is unlocked before it is destroyed, in case a frame was begun but never finished.
    if (locked_) SDL_UnlockTexture(stream_);
    if (stream_ != nullptr) SDL_DestroyTexture(stream_);
    SDL_FreeSurface(streamView_);
}

// In canvas mode no texture is made: the decoded pixels are drawn by the composer or SDL blits.
int renderCore::loadImage(const std::string& path) {
    picture pic;
    pic.pixels = loadPicture(path, fileBytes_);
    if (!pic.pixels) return -1;
    if (!canvasMode()) {
        SDL_Surface* source = pic.pixels->surface;
        SDL_Surface* opaqueView = nullptr;
        // The view shares the decoded pixels and copies nothing. It is freed once the texture
        // exists. If making it fails, the ARGB surface itself is used.
        if (pic.pixels->kind == decodedPicture::alpha::opaque) {
            // Without an alpha channel the renderer picks its own opaque format: plain copies.
            opaqueView = SDL_CreateRGBSurfaceWithFormatFrom(source->pixels, source->w, source->h, 32, source->pitch,
                                                            SDL_PIXELFORMAT_RGB888);
            if (opaqueView != nullptr) source = opaqueView;
        }
        pic.texture = SDL_CreateTextureFromSurface(renderer_, source);
        SDL_FreeSurface(opaqueView);
        if (pic.texture == nullptr) return -1;
    }
    // Handles count up from 1, one per successful load, so a deleted handle is never handed out
    // again.
    const int handle = nextHandle_++;
    images_.emplace(handle, std::move(pic));
    return handle;
}

void renderCore::deleteImage(int handle) {
    const auto found = images_.find(handle);
    if (found == images_.end()) return;
    // Drawings of this frame may still need its pixels.
    if (canvas_ != nullptr) flush();
    if (found->second.texture != nullptr) SDL_DestroyTexture(found->second.texture);
    if (found->second.mirrored != nullptr) SDL_DestroyTexture(found->second.mirrored);
    images_.erase(found);
}

// Where this frame's canvas drawing goes: the offscreen target; the window's own
// surface when it shows the 640 x 480 frame pixel for pixel; else the stream.
SDL_Surface* renderCore::beginCanvas() {
    // The canvas stays fixed for the whole frame. On a window, finishFrame resets it. The
    // offscreen target is never reset, so canvasShared_ is decided once, on the first call.
    if (canvas_ != nullptr) return canvas_;
    canvasShared_ = false;
    if (target_ != nullptr) {
        canvasShared_ = targetInBands_;
        return canvas_ = target_;
    }
    // A hardware renderer has no canvas; each caller then skips its drawing.
    if (!software_) return nullptr;
    int outputW = 0;
    int outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    float scaleX = 1.0F;
    float scaleY = 1.0F;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    // Exact only when the output, the viewport and a scale of exactly 1.0 all map the canvas 1:1
    // onto the window's pixels.
    const bool exact = outputW == canvasWidth && outputH == canvasHeight && viewport.x == 0 && viewport.y == 0 &&
                       viewport.w == canvasWidth && viewport.h == canvasHeight && scaleX == 1.0F && scaleY == 1.0F;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    if (exact && window != nullptr) {
        // Asked for every frame: a resize makes SDL replace it.
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface != nullptr && surface->format->format == canvasFormat && surface->w == canvasWidth &&
            surface->h == canvasHeight) {
            canvasShared_ = true;
            return canvas_ = surface;
        }
    }
    // Scaled or letter-boxed: the renderer puts the canvas on the window.
    if (!exact) {
        // Clears the whole output before the stream is copied on, so letter-box bars stay black.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (stream_ == nullptr) {
        // Made once and reused each frame. Blend mode none makes finishFrame's copy replace the
        // window's pixels instead of mixing with them.
        stream_ = SDL_CreateTexture(renderer_, canvasFormat, SDL_TEXTUREACCESS_STREAMING, canvasWidth, canvasHeight);
        if (stream_ == nullptr) return nullptr;
        SDL_SetTextureBlendMode(stream_, SDL_BLENDMODE_NONE);
    }
    void* pixels = nullptr;
    int pitch = 0;
    // On failure canvas_ stays null, so the next drawing call tries again.
    if (SDL_LockTexture(stream_, nullptr, &pixels, &pitch) != 0) return nullptr;
    locked_ = true;
    // The wrapping surface is remade only when the lock hands back a different buffer or pitch.
    if (streamView_ == nullptr || streamView_->pixels != pixels || streamView_->pitch != pitch) {
        SDL_FreeSurface(streamView_);
        streamView_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels, canvasWidth, canvasHeight, 32, pitch, canvasFormat);
    }
    return canvas_ = streamView_;
}

void renderCore::clear() {
    if (!canvasMode()) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        return;
    }
    // A canvas opened here means finishFrame has a frame to flush even if nothing is drawn.
    if (beginCanvas() == nullptr) return;
    composer_.clear();
}

void renderCore::finishFrame() {
    // After the first frame, not to slow the start: memory for the pictures to come.
    if (framesShown_ < 2 && ++framesShown_ == 2) sharedPictureArena().prepareAhead(picturesAhead);
    if (!canvasMode()) return;
    // Opening a canvas for a frame with no drawing still locks the stream, so the stream is
    // unlocked and shown below.
    if (canvas_ == nullptr && beginCanvas() == nullptr) return;
    flush();
    // The offscreen target keeps canvas_ across frames; its pixels are ready to read after the
    // flush.
    if (target_ != nullptr) return;
    if (locked_) {
        SDL_UnlockTexture(stream_);
        locked_ = false;
        // Null rectangles stretch the 640 x 480 stream over the renderer's viewport, which is how
        // scaling happens.
        SDL_RenderCopy(renderer_, stream_, nullptr, nullptr);
    }
    // Drawn into the window's surface: presenting shows it as it is.
    canvas_ = nullptr;
}

// Queued composer drawing is flushed first, so this SDL blit lands on top of it in call order.
void renderCore::copyWithSdl(SDL_Surface* from, pixelRect source, pixelRect target, bool blend) {
    flush();
    SDL_SetSurfaceBlendMode(from, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_Rect sourceRect{source.x, source.y, source.w, source.h};
    SDL_Rect targetRect{target.x, target.y, target.w, target.h};
    if (source.w == target.w && source.h == target.h) {
        SDL_BlitSurface(from, &sourceRect, canvas_, &targetRect);
        return;
    }
    // Scaled, as SDL's software renderer does it: through a picture of the target's size when it sticks out.
    if (target.x < 0 || target.y < 0 || target.x + target.w > canvas_->w || target.y + target.h > canvas_->h) {
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, target.w, target.h, 0, from->format->format);
        if (scaled == nullptr) return;
        // Scaling without blending copies alpha unchanged into the temporary. Blending happens
        // once, in the second blit.
        SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
        SDL_Rect whole{0, 0, target.w, target.h};
        SDL_BlitScaled(from, &sourceRect, scaled, &whole);
        SDL_SetSurfaceBlendMode(scaled, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_BlitSurface(scaled, nullptr, canvas_, &targetRect);
        SDL_FreeSurface(scaled);
    } else {
        SDL_BlitScaled(from, &sourceRect, canvas_, &targetRect);
    }
}

void renderCore::copyToRenderer(picture& pic, pixelRect source, pixelRect target, bool transparent, bool mirror) {
    SDL_Texture* texture = pic.texture;
    if (mirror) {
        // The mirrored texture is made on the first mirrored draw. If making it fails, it stays
        // null: this draw is skipped and the next mirrored draw tries again.
        if (pic.mirrored == nullptr) {
            const decodedPicture& flipped = sideOf(*pic.pixels, true);
            SDL_Surface* from = flipped.surface;
            SDL_Surface* opaqueView = nullptr;
            if (flipped.kind == decodedPicture::alpha::opaque) {
                opaqueView = SDL_CreateRGBSurfaceWithFormatFrom(from->pixels, from->w, from->h, 32, from->pitch,
                                                                SDL_PIXELFORMAT_RGB888);
                if (opaqueView != nullptr) from = opaqueView;
            }
            pic.mirrored = SDL_CreateTextureFromSurface(renderer_, from);
            SDL_FreeSurface(opaqueView);
        }
        texture = pic.mirrored;
        if (texture == nullptr) return;
    }
    // An opaque picture is copied without blending even when transparency is asked for.
    const bool blend = transparent && pic.pixels->kind != decodedPicture::alpha::opaque;
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const SDL_Rect sourceRect{source.x, source.y, source.w, source.h};
    const SDL_Rect targetRect{target.x, target.y, target.w, target.h};
    SDL_RenderCopy(renderer_, texture, &sourceRect, &targetRect);
}

void renderCore::copy(picture& pic, pixelRect source, pixelRect target, bool transparent, bool mirror) {
    if (!canvasMode()) {
        copyToRenderer(pic, source, target, transparent, mirror);
        return;
    }
    SDL_Surface* area = beginCanvas();
    if (area == nullptr) return;
    const decodedPicture& pixels = sideOf(*pic.pixels, mirror);
    // As SDL_RenderCopy does: the source is cut to the picture, the target is kept, and a
    // target off the screen draws nothing.
    SDL_Rect whole{0, 0, pixels.width, pixels.height};
    SDL_Rect wanted{source.x, source.y, source.w, source.h};
    SDL_Rect cut{};
    // A source lying wholly outside the picture draws nothing.
    if (SDL_IntersectRect(&wanted, &whole, &cut) == SDL_FALSE) return;
    if (!intersects(target.x, target.y, target.w, target.h, area->w, area->h)) return;
    const pixelRect inside{cut.x, cut.y, cut.w, cut.h};
    const bool blend = transparent && pixels.kind != decodedPicture::alpha::opaque;
    // Different sizes mean stretching, or a source cut at the picture's edge. Example: srcX = -5
    // with width 20 cuts to 15 columns, which are then stretched over the 20-column target.
    if (inside.w != target.w || inside.h != target.h) {
        copyWithSdl(pixels.surface, inside, target, blend);
        return;
    }
    // Same-size copies are queued for the composer, which decides at flush time what later opaque
    // drawing hides.
    composer_.queue(pixels, inside, target, blend, canvas_->w, canvas_->h);
}

void renderCore::drawImage(int left, int top, int handle, bool transparent) {
    const auto found = images_.find(handle);
    if (found == images_.end()) return;
    picture& pic = found->second;
    const decodedPicture& pixels = *pic.pixels;
    // The whole picture at its own size, with its top-left corner at (left, top).
    copy(pic, pixelRect{0, 0, pixels.width, pixels.height}, pixelRect{left, top, pixels.width, pixels.height},
         transparent, false);
}

void renderCore::drawStretched(int left, int top, int right, int bottom, int handle, bool transparent) {
    const auto found = images_.find(handle);
    if (found == images_.end()) return;
    picture& pic = found->second;
    const decodedPicture& pixels = *pic.pixels;
    // A right or bottom not past left or top gives an empty target; canvas mode then skips it
    // through intersects.
    copy(pic, pixelRect{0, 0, pixels.width, pixels.height}, pixelRect{left, top, right - left, bottom - top},
         transparent, false);
}

void renderCore::drawRegion(float left, float top, int srcX, int srcY, int width, int height, int handle,
                            bool transparent, bool mirror) {
    const auto found = images_.find(handle);
    if (found == images_.end() || width <= 0 || height <= 0) return;
    picture& pic = found->second;
    pixelRect source{srcX, srcY, width, height};
    // The same cell, read from the flipped picture, shows flipped in place.
    if (mirror) source.x = pic.pixels->width - srcX - width;
    // Whole-pixel placement, as the original surface did, keeps pixel art crisp.
    const pixelRect target{static_cast<int>(SDL_floorf(left)), static_cast<int>(SDL_floorf(top)), width, height};
    copy(pic, source, target, transparent, mirror);
}

void renderCore::drawText(int x, int y, const std::string& cp932, unsigned colour) {
    if (cp932.empty()) return;
    const textPictures::picture image = texts_.find(cp932, colour);
    // A texture means renderer mode: drawn directly, at the size of the text picture.
    if (image.texture != nullptr) {
        int width = 0;
        int height = 0;
        SDL_QueryTexture(image.texture, nullptr, nullptr, &width, &height);
        const SDL_Rect target{x, y, width, height};
        SDL_RenderCopy(renderer_, image.texture, nullptr, &target);
        return;
    }
    if (image.surface == nullptr) return;
    SDL_Surface* area = beginCanvas();
    if (area == nullptr || !intersects(x, y, image.surface->w, image.surface->h, area->w, area->h)) return;
    // Text is always blended, and goes through copyWithSdl, which flushes the queued pictures
    // first.
    copyWithSdl(image.surface, pixelRect{0, 0, image.surface->w, image.surface->h},
                pixelRect{x, y, image.surface->w, image.surface->h}, true);
}

void renderCore::fillBox(int left, int top, int right, int bottom, unsigned colour, int alpha) {
    // Empty or inverted boxes draw nothing in either mode.
    if (right <= left || bottom <= top) return;
    const auto red = static_cast<Uint8>(colour >> 16);
    const auto green = static_cast<Uint8>(colour >> 8);
    const auto blue = static_cast<Uint8>(colour);
    // Alpha is clamped to 0..255, so 300 becomes 255 and -4 becomes 0.
    const auto opacity = static_cast<Uint8>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    const SDL_Rect box{left, top, right - left, bottom - top};
    if (!canvasMode()) {
        // Fully opaque boxes replace pixels; any other opacity blends.
        SDL_SetRenderDrawBlendMode(renderer_, opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, red, green, blue, opacity);
        SDL_RenderFillRect(renderer_, &box);
        return;
    }
    SDL_Surface* area = beginCanvas();
    if (area == nullptr || !intersects(left, top, box.w, box.h, area->w, area->h)) return;
    // Pictures queued earlier must be on the canvas before the box covers or tints them.
    flush();
    if (opacity == 255) {
        // SDL_FillRect clips the box to the canvas; the colour is mapped into the canvas's format.
        SDL_FillRect(canvas_, &box, SDL_MapRGB(canvas_->format, red, green, blue));
        return;
    }
    // SDL fills without blending: a translucent box goes through a picture of its own.
    SDL_Surface* tint = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (tint == nullptr) return;
    SDL_FillRect(tint, nullptr, SDL_MapRGBA(tint->format, red, green, blue, opacity));
    SDL_SetSurfaceBlendMode(tint, SDL_BLENDMODE_BLEND);
    SDL_Rect target = box;
    SDL_BlitSurface(tint, nullptr, canvas_, &target);
    SDL_FreeSurface(tint);
}

}  // namespace komorebi
