#include "platform/renderCore.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "platform/textCodec.h"

namespace komorebi {

namespace {
constexpr int textSize = 16;
constexpr std::size_t textCacheLimit = 512;
}  // namespace

std::string findJapaneseFont() {
    if (const char* forced = SDL_getenv("KOMOREBI_FONT"); forced != nullptr && forced[0] != '\0') return forced;
    std::string result;
    if (FcInit() == FcFalse) return result;
    for (const char* family : {"VL Gothic", "IPAGothic", "Noto Sans CJK JP", "sans-serif:lang=ja"}) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult matchResult = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &matchResult);
        if (match != nullptr) {
            FcChar8* file = nullptr;
            FcLangSet* langs = nullptr;
            const bool japanese = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                                  FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
            if (japanese && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
                result = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        if (!result.empty()) break;
    }
    return result;
}

renderCore::renderCore(SDL_Renderer* renderer) : renderer_(renderer) {}

renderCore::~renderCore() {
    for (auto& item : textCache_) SDL_DestroyTexture(item.second);
    for (auto& item : images_) {
        SDL_DestroyTexture(item.second.texture);
        if (item.second.mirrored != nullptr) SDL_DestroyTexture(item.second.mirrored);
        SDL_FreeSurface(item.second.source);
    }
    if (font_ != nullptr) TTF_CloseFont(font_);
}

int renderCore::loadImage(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return -1;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (surface == nullptr) return -1;
    picture pic;
    pic.width = surface->w;
    pic.height = surface->h;
    // Fully opaque pictures are copied without blending: much cheaper.
    pic.opaque = true;
    SDL_LockSurface(surface);
    for (int row = 0; row < surface->h && pic.opaque; ++row) {
        const auto* pixels = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + row * surface->pitch);
        for (int col = 0; col < surface->w; ++col) {
            if ((pixels[col] >> 24) != 0xFF) {
                pic.opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(surface);
    pic.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (pic.texture == nullptr) {
        SDL_FreeSurface(surface);
        return -1;
    }
    pic.source = surface;
    const int handle = nextHandle_++;
    images_.emplace(handle, pic);
    return handle;
}

void renderCore::deleteImage(int handle) {
    const auto found = images_.find(handle);
    if (found == images_.end()) return;
    SDL_DestroyTexture(found->second.texture);
    if (found->second.mirrored != nullptr) SDL_DestroyTexture(found->second.mirrored);
    SDL_FreeSurface(found->second.source);
    images_.erase(found);
}

void renderCore::clear() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void renderCore::setBlend(picture& pic, SDL_Texture* texture, bool transparent) {
    SDL_SetTextureBlendMode(texture, transparent && !pic.opaque ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

SDL_Texture* renderCore::mirroredTexture(picture& pic) {
    if (pic.mirrored != nullptr) return pic.mirrored;
    SDL_Surface* flipped = SDL_CreateRGBSurfaceWithFormat(0, pic.width, pic.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (flipped == nullptr) return nullptr;
    SDL_LockSurface(pic.source);
    SDL_LockSurface(flipped);
    for (int row = 0; row < pic.height; ++row) {
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pic.source->pixels) + row * pic.source->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(flipped->pixels) + row * flipped->pitch);
        for (int col = 0; col < pic.width; ++col) to[col] = from[pic.width - 1 - col];
    }
    SDL_UnlockSurface(flipped);
    SDL_UnlockSurface(pic.source);
    pic.mirrored = SDL_CreateTextureFromSurface(renderer_, flipped);
    SDL_FreeSurface(flipped);
    return pic.mirrored;
}

void renderCore::drawImage(int left, int top, int handle, bool transparent) {
    const auto found = images_.find(handle);
    if (found == images_.end()) return;
    picture& pic = found->second;
    setBlend(pic, pic.texture, transparent);
    const SDL_Rect target{left, top, pic.width, pic.height};
    SDL_RenderCopy(renderer_, pic.texture, nullptr, &target);
}

void renderCore::drawStretched(int left, int top, int right, int bottom, int handle, bool transparent) {
    const auto found = images_.find(handle);
    if (found == images_.end()) return;
    picture& pic = found->second;
    setBlend(pic, pic.texture, transparent);
    const SDL_Rect target{left, top, right - left, bottom - top};
    SDL_RenderCopy(renderer_, pic.texture, nullptr, &target);
}

void renderCore::drawRegion(float left, float top, int srcX, int srcY, int width, int height, int handle,
                            bool transparent, bool mirror) {
    const auto found = images_.find(handle);
    if (found == images_.end() || width <= 0 || height <= 0) return;
    picture& pic = found->second;
    SDL_Texture* texture = pic.texture;
    SDL_Rect source{srcX, srcY, width, height};
    if (mirror) {
        texture = mirroredTexture(pic);
        if (texture == nullptr) return;
        // The same cell, read from the flipped picture, shows flipped in place.
        source.x = pic.width - srcX - width;
    }
    setBlend(pic, texture, transparent);
    // Whole-pixel placement, as the original surface did, keeps pixel art crisp.
    const SDL_Rect target{static_cast<int>(SDL_floorf(left)), static_cast<int>(SDL_floorf(top)), width, height};
    SDL_RenderCopy(renderer_, texture, &source, &target);
}

TTF_Font* renderCore::font() {
    if (fontTried_) return font_;
    fontTried_ = true;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) return nullptr;
    const std::string path = findJapaneseFont();
    if (!path.empty()) font_ = TTF_OpenFont(path.c_str(), textSize);
    return font_;
}

void renderCore::drawText(int x, int y, const std::string& cp932, unsigned colour) {
    if (cp932.empty()) return;
    const std::string cacheKey = std::to_string(colour) + ':' + cp932;
    SDL_Texture* texture = nullptr;
    if (const auto found = textCache_.find(cacheKey); found != textCache_.end()) {
        texture = found->second;
    } else {
        TTF_Font* face = font();
        if (face == nullptr) return;
        const std::string utf8 = cp932ToUtf8(cp932);
        const SDL_Color ink{static_cast<Uint8>((colour >> 16) & 0xFF), static_cast<Uint8>((colour >> 8) & 0xFF),
                            static_cast<Uint8>(colour & 0xFF), 255};
        SDL_Surface* surface = TTF_RenderUTF8_Solid(face, utf8.c_str(), ink);
        if (surface == nullptr) return;
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (texture == nullptr) return;
        if (textCache_.size() >= textCacheLimit) {
            for (auto& item : textCache_) SDL_DestroyTexture(item.second);
            textCache_.clear();
        }
        textCache_.emplace(cacheKey, texture);
    }
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    const SDL_Rect target{x, y, width, height};
    SDL_RenderCopy(renderer_, texture, nullptr, &target);
}

}  // namespace komorebi
