// Drawing through an SDL renderer, shared by the window and the offscreen
// backends so that both draw the same pixels.
#pragma once

#include <map>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace komorebi {

class renderCore {
public:
    explicit renderCore(SDL_Renderer* renderer);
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
    SDL_Renderer* renderer() const { return renderer_; }

private:
    struct picture {
        SDL_Texture* texture = nullptr;
        SDL_Texture* mirrored = nullptr;  // made on first mirrored draw
        SDL_Surface* source = nullptr;    // kept to build the mirror
        int width = 0;
        int height = 0;
        bool opaque = false;
    };
    void setBlend(picture& pic, SDL_Texture* texture, bool transparent);
    SDL_Texture* mirroredTexture(picture& pic);
    TTF_Font* font();

    SDL_Renderer* renderer_;
    std::map<int, picture> images_;
    int nextHandle_ = 1;
    TTF_Font* font_ = nullptr;
    bool fontTried_ = false;
    std::unordered_map<std::string, SDL_Texture*> textCache_;
};

// Path of a Japanese font found through fontconfig (empty when none).
std::string findJapaneseFont();

}  // namespace komorebi
