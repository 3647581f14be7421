// Drawing shared by the window and the offscreen backends so that both draw
// the same pixels. A software target (the offscreen surface, or a window on
// SDL's software renderer) is drawn by our own copy loops into a canvas: a
// picture's opaque pixels are copied row span by row span, its transparent
// ones skipped, and only pictures with translucent pixels go through SDL's
// blending. Other renderers get textures.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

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
    // Completes the frame: call before presenting it or reading its pixels.
    void finishFrame();
    SDL_Renderer* renderer() const { return renderer_; }
    // Draws the offscreen target as the window's surface is drawn: band by band. Same
    // pixels; for tests.
    void composeTargetInBands(bool on) { targetInBands_ = on; }

private:
    struct decoded;
    struct picture {
        std::shared_ptr<decoded> pixels;
        SDL_Texture* texture = nullptr;   // texture mode only
        SDL_Texture* mirrored = nullptr;  // texture mode only, made on first mirrored draw
    };
    struct textImage {
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;  // canvas mode
    };
    struct rect {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };
    // A copy into the canvas, waiting for the end of the frame.
    struct command {
        const decoded* pixels = nullptr;
        rect source;
        rect target;                 // inside the canvas
        bool whole = false;          // every pixel copied (opaque), not only the opaque spans
        int period = 0;              // > 0: source columns [source.x, source.x + period) repeated across
        int anchorX = 0;             // the canvas column where a period begins
        bool blended = false;        // translucent pixels, blended with what is below
        std::size_t firstPiece = 0;  // its visible parts: pieces_[firstPiece, lastPiece)
        std::size_t lastPiece = 0;
    };
    static constexpr int bandHeight = 32;  // cells are 32 rows high
    // Where drawPiece writes: canvas row y is at first + (y - top) * pitch.
    struct rows {
        std::uint32_t* first = nullptr;
        int pitch = 0;  // in pixels
        int top = 0;
        SDL_Surface* view = nullptr;  // the same rows as a surface, for SDL's blending
    };
    // A band's buffer and a surface viewing it.
    struct bandBuffer {
        std::vector<std::uint32_t> pixels;
        SDL_Surface* view = nullptr;
        ~bandBuffer();
        void prepare(int width);
    };

    bool canvasMode() const { return target_ != nullptr || software_; }
    static std::map<std::string, std::shared_ptr<decoded>>& decodedCache();
    std::shared_ptr<decoded> decode(const std::string& path);
    const decoded& side(decoded& pixels, bool mirror);
    void copy(picture& pic, rect source, rect target, bool transparent, bool mirror);
    void copyToCanvas(const decoded& pixels, rect source, rect target, bool blend);
    void copyWithSdl(SDL_Surface* from, rect source, rect target, bool blend);
    void copyToRenderer(picture& pic, rect source, rect target, bool transparent, bool mirror);
    SDL_Surface* beginCanvas();
    void flush();
    void addBlockCover(const command& item);
    void clearUncovered(int bands);
    void composeByBands(int bands);
    void composeBand(int band, bandBuffer& buffer);
    bool extendRow(const decoded& pixels, const rect& source, const rect& target);
    void drawPart(const command& item, const rect& part, const rows& into);
    void blendPiece(const decoded& pixels, int sourceX, int sourceY, const rect& target, const rows& into);
    void drawRepeated(const decoded& pixels, int tileX, int period, int anchorX, int sourceY, rect target,
                      const rows& into);
    void drawPiece(const decoded& pixels, int sourceX, int sourceY, rect target, bool whole, const rows& into);
    TTF_Font* font();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;      // the offscreen surface drawn into
    SDL_Surface* canvas_ = nullptr;      // where this frame's drawing goes (null between frames on a window)
    bool canvasShared_ = false;          // the canvas is the window's surface, which X reads (or made so)
    bool targetInBands_ = false;
    bool software_ = false;              // a software renderer: drawn through a canvas too
    SDL_Texture* stream_ = nullptr;      // a software renderer's canvas when the window is scaled (made then)
    SDL_Surface* streamView_ = nullptr;  // the locked stream as a surface
    bool locked_ = false;
    int framesShown_ = 0;        // counted up to 2
    bool clearPending_ = false;  // the black of the clear not yet filled in
    std::vector<command> commands_;
    std::vector<rect> pieces_;
    std::vector<std::vector<std::pair<int, int>>> covered_;  // per band of rows: column ranges painted opaque
    bandBuffer band_;                                        // one band of the canvas being composed
    // Per band of rows: its pieces in drawing order, as (command, piece) indices.
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> bandPieces_;
    std::map<int, picture> images_;
    int nextHandle_ = 1;
    TTF_Font* font_ = nullptr;
    bool fontTried_ = false;
    std::unordered_map<std::string, textImage> textCache_;
    std::string textKey_;                   // reused, so that a text drawn every frame allocates nothing
    std::vector<unsigned char> fileBytes_;  // reused for every picture file read
};

// The whole of a regular file (false when it cannot be read), and a 64-bit digest of
// bytes: caches of decoded files know an unchanged file by them.
bool readFileBytes(const std::string& path, std::vector<unsigned char>& bytes);
std::uint64_t contentDigest(const std::vector<unsigned char>& bytes);

// Path of a Japanese font found through fontconfig (empty when none).
std::string findJapaneseFont();

}  // namespace komorebi
