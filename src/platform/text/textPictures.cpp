// SPDX-License-Identifier: MIT
#include "platform/text/textPictures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>

#include "platform/text/fontLookup.h"
#include "platform/text/textCodec.h"

namespace komorebi {

namespace {
// Point size handed to TTF_OpenFont.
constexpr int textSize = 16;
// Once the cache holds this many pictures, the next new one first empties it entirely, so it never
// holds more than this count.
constexpr std::size_t cacheLimit = 512;
}  // namespace

textPictures::~textPictures() {
    forgetAll();
    if (font_ != nullptr) TTF_CloseFont(font_);
}

void textPictures::forgetAll() {
    for (auto& item : cache_) {
        if (item.second.texture != nullptr) SDL_DestroyTexture(item.second.texture);
        // SDL_FreeSurface ignores null, so entries that hold only a texture pass through safely.
        SDL_FreeSurface(item.second.surface);
    }
    cache_.clear();
}

TTF_Font* textPictures::font() {
    // The lookup runs once. A missing or failing font is not tried again, and from then on find
    // returns empty pictures.
    if (fontTried_) return font_;
    fontTried_ = true;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) return nullptr;
    const std::string path = findJapaneseFont();
    if (!path.empty()) font_ = TTF_OpenFont(path.c_str(), textSize);
    return font_;
}

textPictures::picture textPictures::find(const std::string& cp932, unsigned colour) {
    key_.clear();
    char colourText[16];
    // The key is the colour in decimal, a colon, then the raw CP932 bytes. For example, colour
    // 0xFFD030 with text "A" gives "16764976:A".
    const int colourLength = SDL_snprintf(colourText, sizeof colourText, "%u:", colour);
    key_.append(colourText, static_cast<std::size_t>(colourLength));
    key_ += cp932;
    if (const auto found = cache_.find(key_); found != cache_.end()) return found->second;
    picture image;
    TTF_Font* face = font();
    if (face == nullptr) return image;
    const std::string utf8 = cp932ToUtf8(cp932);
    // Splits 0xRRGGBB into bytes, e.g. 0xFFF2CF gives red 255, green 242, blue 207, fully opaque.
    const SDL_Color ink{static_cast<Uint8>((colour >> 16) & 0xFF), static_cast<Uint8>((colour >> 8) & 0xFF),
                        static_cast<Uint8>(colour & 0xFF), 255};
    SDL_Surface* surface = TTF_RenderUTF8_Solid(face, utf8.c_str(), ink);
    if (surface == nullptr) return image;
    if (renderer_ == nullptr) {
        // The same pixels SDL would make a texture of: colour key turned into alpha.
        image.surface = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (image.surface != nullptr) SDL_SetSurfaceBlendMode(image.surface, SDL_BLENDMODE_BLEND);
    } else {
        image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    }
    SDL_FreeSurface(surface);
    // A failed conversion is not cached, so the next call with the same text tries to draw it
    // again.
    if (image.texture == nullptr && image.surface == nullptr) return image;
    // Clearing destroys the textures and surfaces handed out earlier, so a picture stays usable
    // only until a later find fills the cache.
    if (cache_.size() >= cacheLimit) forgetAll();
    cache_.emplace(key_, image);
    return image;
}

}  // namespace komorebi
