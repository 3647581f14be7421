// SPDX-License-Identifier: MIT
// The game's texts drawn by the Japanese font, kept by text and colour: a text shown
// every frame is drawn by the font once.
#pragma once

#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace komorebi {

class textPictures {
public:
    // A text is one or the other: a texture of the renderer, or (renderer null) an ARGB
    // surface to blend into a canvas.
    struct picture {
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;
    };

    explicit textPictures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~textPictures();
    textPictures(const textPictures&) = delete;
    textPictures& operator=(const textPictures&) = delete;

    // The CP932 text in colour 0xRRGGBB; both null when there is no font or it fails.
    picture find(const std::string& cp932, unsigned colour);

private:
    TTF_Font* font();
    void forgetAll();

    SDL_Renderer* renderer_ = nullptr;
    TTF_Font* font_ = nullptr;
    bool fontTried_ = false;
    std::unordered_map<std::string, picture> cache_;
    std::string key_;  // reused, so that a text drawn every frame allocates nothing
};

}  // namespace komorebi
