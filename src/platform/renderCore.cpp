#include "platform/renderCore.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <png.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/textCodec.h"

namespace komorebi {

namespace {
constexpr int textSize = 16;
constexpr std::size_t textCacheLimit = 512;
constexpr Uint32 canvasFormat = SDL_PIXELFORMAT_RGB888;
constexpr int canvasWidth = 640;
constexpr int canvasHeight = 480;
// Decoded size of every picture the game has, with some room: made ready ahead.
constexpr std::size_t picturesAhead = std::size_t{24} << 20;

Uint32* rowOf(SDL_Surface* surface, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                     static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

// The C library's memcpy uses the widest vector moves the processor has; only the
// shortest runs (the edges of leaves and sprites) are not worth the call.
inline void copyPixels(Uint32* to, const Uint32* from, int count) {
    if (count >= 16) {
        std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(Uint32));
        return;
    }
    for (; count >= 8; count -= 8, to += 8, from += 8) std::memcpy(to, from, 8 * sizeof(Uint32));
    for (; count >= 2; count -= 2, to += 2, from += 2) std::memcpy(to, from, 2 * sizeof(Uint32));
    if (count != 0) *to = *from;
}

bool intersects(int x, int y, int w, int h, int areaW, int areaH) {
    return w > 0 && h > 0 && x < areaW && y < areaH && x + w > 0 && y + h > 0;
}

// Decoded pictures stay for the whole run (the cache below), so they are laid one after the
// other in one region, whose pages are made ready a picture at a time in one call: taking
// fresh memory a page fault at a time is most of the cost of decoding them.
class pictureArena {
public:
    static constexpr std::size_t capacity = std::size_t{256} << 20;  // address space only

    void* take(std::size_t bytes) {
        bytes = (bytes + 63) & ~std::size_t{63};
        if (base_ == nullptr && !tried_) reserve();
        if (base_ == nullptr || capacity - used_ < bytes) return nullptr;
        unsigned char* block = base_ + used_;
        used_ += bytes;
#ifdef MADV_POPULATE_WRITE
        const std::size_t page = 4096;
        const std::size_t first = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
        const std::size_t end = reinterpret_cast<std::uintptr_t>(block) + bytes;
        if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#endif
        return block;
    }
    bool owns(const void* block) const {
        const auto* at = static_cast<const unsigned char*>(block);
        return base_ != nullptr && at >= base_ && at < base_ + capacity;
    }
    // Makes the first pages ready on a thread of its own, while the first scenes run: the
    // scene that loads the most pictures then finds its memory ready.
    void prepareAhead(std::size_t bytes) {
        if (base_ == nullptr && !tried_) reserve();
        if (base_ == nullptr || preparing_) return;
        preparing_ = true;
#ifdef MADV_POPULATE_WRITE
        std::thread([region = base_, bytes = std::min(bytes, capacity)] {
            setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
            constexpr std::size_t chunk = std::size_t{1} << 20;
            // Only page tables change: the main thread may already be writing pictures there.
            for (std::size_t done = 0; done < bytes; done += chunk)
                madvise(region + done, std::min(chunk, bytes - done), MADV_POPULATE_WRITE);
        }).detach();
#endif
    }
    // Only the last block goes back (a picture that failed half-way).
    void giveBack(void* block, std::size_t bytes) {
        bytes = (bytes + 63) & ~std::size_t{63};
        if (owns(block) && static_cast<unsigned char*>(block) + bytes == base_ + used_) used_ -= bytes;
    }

private:
    void reserve() {
        tried_ = true;
        void* region =
            mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (region != MAP_FAILED) base_ = static_cast<unsigned char*>(region);
    }

    unsigned char* base_ = nullptr;
    std::size_t used_ = 0;
    bool tried_ = false;
    bool preparing_ = false;
};

pictureArena& arena() {
    static pictureArena shared;
    return shared;
}

// Pixels of a picture that is given up: back to where they came from.
void releasePixels(void* pixels, std::size_t bytes) {
    if (arena().owns(pixels))
        arena().giveBack(pixels, bytes);
    else
        std::free(pixels);
}

[[noreturn]] void quietPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

struct memoryReader {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t at;
};

void readFromMemory(png_structp png, png_bytep area, png_size_t length) {
    auto* from = static_cast<memoryReader*>(png_get_io_ptr(png));
    if (from->size - from->at < length) png_longjmp(png, 1);
    std::memcpy(area, from->bytes + from->at, length);
    from->at += length;
}

// The game's own pictures are 8-bit RGB or RGBA PNG files: decoded straight into ARGB,
// without the zero-filled surface and the conversion pass that SDL_image would take.
// Anything else, and any failure, returns null and is left to SDL_image, which then
// decides as it always did (it reads the same way: no check after the image data).
SDL_Surface* decodeCommonPng(const std::vector<unsigned char>& file, void** pixelsOut) {
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return nullptr;
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) return nullptr;
    memoryReader reader{file.data(), file.size(), 8};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietPngError, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    png_bytep* volatile rows = nullptr;
    void* volatile pixels = nullptr;
    volatile std::size_t taken = 0;
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
        std::free(rows);
        releasePixels(pixels, taken);
        return nullptr;
    }
    png_set_read_fn(png, &reader, readFromMemory);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int type = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
    const bool common = depth == 8 && (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGBA) &&
                        interlace == PNG_INTERLACE_NONE && png_get_valid(png, info, PNG_INFO_tRNS) == 0 && width > 0 &&
                        height > 0 && width <= 16384 && height <= 16384;
    if (!common) png_longjmp(png, 1);
    png_set_bgr(png);
    if (type == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const std::size_t pitch = static_cast<std::size_t>(width) * 4;
    taken = pitch * height;
    pixels = arena().take(taken);
    if (pixels == nullptr) pixels = std::malloc(taken);
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (pixels == nullptr || rows == nullptr) png_longjmp(png, 1);
    for (png_uint_32 row = 0; row < height; ++row) rows[row] = static_cast<png_bytep>(pixels) + pitch * row;
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rows);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, static_cast<int>(width), static_cast<int>(height),
                                                              32, static_cast<int>(pitch), SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        releasePixels(pixels, taken);
        return nullptr;
    }
    *pixelsOut = pixels;
    return surface;
}

}  // namespace

bool readFileBytes(const std::string& path, std::vector<unsigned char>& bytes) {
    bytes.clear();
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    bytes.resize(static_cast<std::size_t>(info.st_size));
    const std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    const bool whole = got == bytes.size() && std::fgetc(file) == EOF;
    std::fclose(file);
    return whole;
}

std::uint64_t contentDigest(const std::vector<unsigned char>& bytes) {
    // 64-bit FNV-1a, with the length: equal digests mean the same content.
    std::uint64_t hash = 14695981039346656037ULL ^ bytes.size();
    for (const unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ULL;
    }
    return hash;
}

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

// A picture as 32-bit ARGB pixels, with where its opaque pixels lie.
struct renderCore::decoded {
    enum class alpha { opaque, binary, translucent };
    SDL_Surface* surface = nullptr;  // ARGB8888
    SDL_Surface* owner = nullptr;    // the loader's surface, when its pixels were reused in place
    void* ownPixels = nullptr;       // or our own decoding's pixels
    int width = 0;
    int height = 0;
    alpha kind = alpha::opaque;
    // Row r's runs of opaque pixels are the [start, end) pairs spans[rowStart[r] .. rowStart[r + 1]).
    std::vector<std::int32_t> spans;
    std::vector<std::int32_t> rowStart;
    std::unique_ptr<decoded> flipped;  // mirrored left to right, made on first mirrored draw
    // Per block of 32 rows from the top: the wide column ranges opaque in every row of it.
    // A forest drawn on whole bands hides what lies behind those, like an opaque picture.
    std::vector<std::vector<std::pair<int, int>>> blockCover;
    std::uint64_t fileDigest = 0;  // of the file's bytes, to notice a changed file
    std::size_t fileSize = 0;

    decoded() = default;
    decoded(const decoded&) = delete;
    decoded& operator=(const decoded&) = delete;
    void findBlockCover() {
        constexpr int block = 32;
        constexpr int worthCutting = 64;  // narrower ones would cost more copies than they save
        blockCover.clear();
        std::vector<std::pair<int, int>> ranges;
        std::vector<std::pair<int, int>> next;
        for (int top = 0; kind == alpha::binary && top + block <= height; top += block) {
            ranges.clear();
            for (std::int32_t i = rowStart[top]; i < rowStart[top + 1]; i += 2)
                ranges.emplace_back(spans[i], spans[i + 1]);
            for (int y = top + 1; y < top + block && !ranges.empty(); ++y) {
                // Both lists are sorted and disjoint: walk them together.
                next.clear();
                std::size_t r = 0;
                for (std::int32_t i = rowStart[y]; i < rowStart[y + 1] && r < ranges.size();) {
                    const int from = std::max(ranges[r].first, spans[i]);
                    const int to = std::min(ranges[r].second, spans[i + 1]);
                    if (from < to) next.emplace_back(from, to);
                    if (ranges[r].second < spans[i + 1])
                        ++r;
                    else
                        i += 2;
                }
                ranges.swap(next);
            }
            auto& kept = blockCover.emplace_back();
            for (const auto& range : ranges)
                if (range.second - range.first >= worthCutting) kept.push_back(range);
        }
    }

    ~decoded() {
        SDL_FreeSurface(surface);
        SDL_FreeSurface(owner);
        // Kept pictures are never freed before the end; the arena's pages go with the process.
        if (!arena().owns(ownPixels)) std::free(ownPixels);
    }

    void analyse() {
        spans.clear();
        rowStart.assign(static_cast<std::size_t>(height) + 1, 0);
        bool translucent = false;
        bool allOpaque = true;
        for (int y = 0; y < height; ++y) {
            rowStart[static_cast<std::size_t>(y)] = static_cast<std::int32_t>(spans.size());
            const Uint32* row = rowOf(surface, y);
            int x = 0;
            while (x < width) {
                const Uint32 a = row[x] >> 24;
                if (a == 0xFF) {
                    const int start = x;
                    while (x < width && (row[x] >> 24) == 0xFF) ++x;
                    spans.push_back(start);
                    spans.push_back(x);
                    continue;
                }
                allOpaque = false;
                if (a != 0) translucent = true;
                ++x;
            }
        }
        rowStart[static_cast<std::size_t>(height)] = static_cast<std::int32_t>(spans.size());
        kind = translucent ? alpha::translucent : (allOpaque ? alpha::opaque : alpha::binary);
        findBlockCover();
        // SDL blends the translucent ones; the blend mode is only ever read by SDL's blits.
        SDL_SetSurfaceBlendMode(surface, kind == alpha::translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    }
};

renderCore::renderCore(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    // SDL's software renderer blends pixel by pixel; our canvas copies spans.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

renderCore::renderCore(SDL_Surface* target) : target_(target) {}

renderCore::~renderCore() {
    for (auto& item : textCache_) {
        if (item.second.texture != nullptr) SDL_DestroyTexture(item.second.texture);
        SDL_FreeSurface(item.second.surface);
    }
    for (auto& item : images_) {
        if (item.second.texture != nullptr) SDL_DestroyTexture(item.second.texture);
        if (item.second.mirrored != nullptr) SDL_DestroyTexture(item.second.mirrored);
    }
    if (locked_) SDL_UnlockTexture(stream_);
    if (stream_ != nullptr) SDL_DestroyTexture(stream_);
    SDL_FreeSurface(streamView_);
    if (font_ != nullptr) TTF_CloseFont(font_);
}

// Decoded once per file for the whole process: scenes load the same pictures again, and
// the simulator and the tests start many platforms. Never destroyed: it lives as long as
// the memory its pictures lie in.
std::map<std::string, std::shared_ptr<renderCore::decoded>>& renderCore::decodedCache() {
    static auto* cache = new std::map<std::string, std::shared_ptr<decoded>>();
    return *cache;
}

std::shared_ptr<renderCore::decoded> renderCore::decode(const std::string& path) {
    auto& cache = decodedCache();
    // Read whole once: the digest tells an unchanged file, and the picture is decoded from memory.
    const bool read = readFileBytes(path, fileBytes_);
    const std::uint64_t digest = read ? contentDigest(fileBytes_) : 0;
    if (read) {
        if (const auto found = cache.find(path);
            found != cache.end() && found->second->fileDigest == digest && found->second->fileSize == fileBytes_.size())
            return found->second;
    }
    auto result = std::make_shared<decoded>();
    SDL_Surface* loaded = nullptr;
    if (SDL_Surface* own = read ? decodeCommonPng(fileBytes_, &result->ownPixels) : nullptr; own != nullptr) {
        result->surface = own;
    } else if (loaded = IMG_Load(path.c_str()); loaded == nullptr) {
        return nullptr;
    } else if (loaded->format->format == SDL_PIXELFORMAT_ABGR8888) {
        // PNG with alpha: swap red and blue where they are instead of converting into a new surface.
        for (int y = 0; y < loaded->h; ++y) {
            Uint32* row = rowOf(loaded, y);
            for (int x = 0; x < loaded->w; ++x) {
                const Uint32 p = row[x];
                row[x] = (p & 0xFF00FF00U) | ((p & 0xFFU) << 16) | ((p >> 16) & 0xFFU);
            }
        }
        result->surface = SDL_CreateRGBSurfaceWithFormatFrom(loaded->pixels, loaded->w, loaded->h, 32, loaded->pitch,
                                                             SDL_PIXELFORMAT_ARGB8888);
        if (result->surface == nullptr) {
            SDL_FreeSurface(loaded);
            return nullptr;
        }
        result->owner = loaded;
    } else {
        result->surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (result->surface == nullptr) return nullptr;
    }
    result->width = result->surface->w;
    result->height = result->surface->h;
    result->analyse();
    if (read) {
        result->fileDigest = digest;
        result->fileSize = fileBytes_.size();
        cache[path] = result;
    }
    return result;
}

const renderCore::decoded& renderCore::side(decoded& pixels, bool mirror) {
    if (!mirror) return pixels;
    if (!pixels.flipped) {
        auto flipped = std::make_unique<decoded>();
        flipped->surface = SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (flipped->surface == nullptr) return pixels;
        flipped->width = pixels.width;
        flipped->height = pixels.height;
        for (int y = 0; y < pixels.height; ++y) {
            const Uint32* from = rowOf(pixels.surface, y);
            Uint32* to = rowOf(flipped->surface, y);
            for (int x = 0; x < pixels.width; ++x) to[x] = from[pixels.width - 1 - x];
        }
        flipped->analyse();
        pixels.flipped = std::move(flipped);
    }
    return *pixels.flipped;
}

int renderCore::loadImage(const std::string& path) {
    picture pic;
    pic.pixels = decode(path);
    if (!pic.pixels) return -1;
    if (!canvasMode()) {
        SDL_Surface* source = pic.pixels->surface;
        SDL_Surface* opaqueView = nullptr;
        if (pic.pixels->kind == decoded::alpha::opaque) {
            // Without an alpha channel the renderer picks its own opaque format: plain copies.
            opaqueView = SDL_CreateRGBSurfaceWithFormatFrom(source->pixels, source->w, source->h, 32, source->pitch,
                                                            SDL_PIXELFORMAT_RGB888);
            if (opaqueView != nullptr) source = opaqueView;
        }
        pic.texture = SDL_CreateTextureFromSurface(renderer_, source);
        SDL_FreeSurface(opaqueView);
        if (pic.texture == nullptr) return -1;
    }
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
    if (canvas_ != nullptr) return canvas_;
    canvasShared_ = false;
    if (target_ != nullptr) {
        canvasShared_ = targetInBands_;
        return canvas_ = target_;
    }
    if (!software_) return nullptr;
    int outputW = 0;
    int outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    float scaleX = 1.0F;
    float scaleY = 1.0F;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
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
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (stream_ == nullptr) {
        stream_ = SDL_CreateTexture(renderer_, canvasFormat, SDL_TEXTUREACCESS_STREAMING, canvasWidth, canvasHeight);
        if (stream_ == nullptr) return nullptr;
        SDL_SetTextureBlendMode(stream_, SDL_BLENDMODE_NONE);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(stream_, nullptr, &pixels, &pitch) != 0) return nullptr;
    locked_ = true;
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
    if (beginCanvas() == nullptr) return;
    // Filled in with the drawing, where it leaves something uncovered: usually the far background covers it all.
    commands_.clear();
    clearPending_ = true;
}

void renderCore::finishFrame() {
    // After the first frame, not to slow the start: memory for the pictures to come.
    if (framesShown_ < 2 && ++framesShown_ == 2) arena().prepareAhead(picturesAhead);
    if (!canvasMode()) return;
    if (canvas_ == nullptr && beginCanvas() == nullptr) return;
    flush();
    if (target_ != nullptr) return;
    if (locked_) {
        SDL_UnlockTexture(stream_);
        locked_ = false;
        SDL_RenderCopy(renderer_, stream_, nullptr, nullptr);
    }
    // Drawn into the window's surface: presenting shows it as it is.
    canvas_ = nullptr;
}

void renderCore::copyToCanvas(const decoded& pixels, rect source, rect target, bool blend) {
    if (target.x < 0) {
        source.x -= target.x;
        target.w += target.x;
        target.x = 0;
    }
    if (target.y < 0) {
        source.y -= target.y;
        target.h += target.y;
        target.y = 0;
    }
    target.w = std::min(target.w, canvas_->w - target.x);
    target.h = std::min(target.h, canvas_->h - target.y);
    if (target.w <= 0 || target.h <= 0) return;
    // Kept until the frame (or a drawing SDL does) needs the pixels: by then it is known
    // which parts later opaque pictures hide.
    const bool whole = !blend || pixels.kind == decoded::alpha::opaque;
    if (whole && extendRow(pixels, source, target)) return;
    command queued;
    queued.pixels = &pixels;
    queued.source = source;
    queued.target = target;
    queued.whole = whole;
    queued.blended = blend && pixels.kind == decoded::alpha::translucent;
    commands_.push_back(queued);
}

// The ground is a row of the same opaque cell, drawn cell after cell: the row becomes one
// copy whose rows are the cell's rows over and over, which takes a few long copies.
bool renderCore::extendRow(const decoded& pixels, const rect& source, const rect& target) {
    if (commands_.empty()) return false;
    command& last = commands_.back();
    if (last.pixels != &pixels || !last.whole || last.target.y != target.y || last.target.h != target.h ||
        last.source.y != source.y || last.target.x + last.target.w != target.x)
        return false;
    // The new cell is whole on its left; it may be cut on the right by the canvas's edge.
    if (last.period > 0) {
        if (source.x != last.source.x || source.w != last.period) return false;
    } else {
        // The last cell, cut on its left or not, must end where the cell's picture ends.
        if (last.source.x + last.target.w != source.x + source.w || last.target.w > source.w) return false;
        last.period = source.w;
        last.anchorX = target.x - source.w;
        last.source.x = source.x;
    }
    last.target.w += target.w;
    return true;
}

namespace {

// Adds [from, to) to a band's sorted, disjoint covered ranges.
void addCover(std::vector<std::pair<int, int>>& ranges, int from, int to) {
    auto at = ranges.begin();
    while (at != ranges.end() && at->second < from) ++at;
    auto last = at;
    while (last != ranges.end() && last->first <= to) {
        from = std::min(from, last->first);
        to = std::max(to, last->second);
        ++last;
    }
    at = ranges.erase(at, last);
    ranges.insert(at, {from, to});
}

}  // namespace

void renderCore::flush() {
    if (commands_.empty() && !clearPending_) return;
    const int bands = (canvas_->h + bandHeight - 1) / bandHeight;
    covered_.resize(static_cast<std::size_t>(bands));
    for (auto& band : covered_) band.clear();
    pieces_.clear();
    // Back to front: each picture keeps the parts no later opaque picture paints over whole
    // bands of rows; an opaque one then covers its bands for the pictures before it.
    for (auto item = commands_.rbegin(); item != commands_.rend(); ++item) {
        const rect& t = item->target;
        item->firstPiece = pieces_.size();
        for (int band = t.y / bandHeight; band * bandHeight < t.y + t.h; ++band) {
            const int top = std::max(t.y, band * bandHeight);
            const int bottom = std::min(t.y + t.h, (band + 1) * bandHeight);
            int x = t.x;
            const int end = t.x + t.w;
            for (const auto& [from, to] : covered_[static_cast<std::size_t>(band)]) {
                if (to <= x) continue;
                if (from >= end) break;
                if (from > x) pieces_.push_back(rect{x, top, from - x, bottom - top});
                x = to;
                if (x >= end) break;
            }
            if (x < end) pieces_.push_back(rect{x, top, end - x, bottom - top});
        }
        item->lastPiece = pieces_.size();
        if (!item->whole) {
            addBlockCover(*item);
            continue;
        }
        for (int band = (t.y + bandHeight - 1) / bandHeight; (band + 1) * bandHeight <= t.y + t.h; ++band)
            addCover(covered_[static_cast<std::size_t>(band)], t.x, t.x + t.w);
    }
    if (clearPending_ && canvasShared_) {
        clearPending_ = false;
        composeByBands(bands);
    } else {
        if (clearPending_) {
            clearPending_ = false;
            clearUncovered(bands);
        }
        const rows whole{rowOf(canvas_, 0), canvas_->pitch / static_cast<int>(sizeof(Uint32)), 0, canvas_};
        for (const command& item : commands_) {
            for (std::size_t piece = item.firstPiece; piece < item.lastPiece; ++piece)
                drawPart(item, pieces_[piece], whole);
        }
    }
    commands_.clear();
}

// A picture with clear pixels still hides, on the bands it fills whole, the columns
// opaque in all their rows, when its rows line up with the bands.
void renderCore::addBlockCover(const command& item) {
    const decoded& pixels = *item.pixels;
    const rect& t = item.target;
    if (pixels.blockCover.empty() || (t.y - item.source.y) % bandHeight != 0) return;
    const int shift = t.x - item.source.x;
    for (int band = (t.y + bandHeight - 1) / bandHeight; (band + 1) * bandHeight <= t.y + t.h; ++band) {
        const int block = (band * bandHeight - t.y + item.source.y) / bandHeight;
        if (block < 0 || block >= static_cast<int>(pixels.blockCover.size())) continue;
        for (const auto& [from, to] : pixels.blockCover[static_cast<std::size_t>(block)]) {
            const int left = std::max(from + shift, t.x);
            const int right = std::min(to + shift, t.x + t.w);
            if (left < right) addCover(covered_[static_cast<std::size_t>(band)], left, right);
        }
    }
}

namespace {

// Calls gap(from, to) for each column range of [0, width) that no covered range holds.
template <typename onGap>
void forEachGap(const std::vector<std::pair<int, int>>& covered, int width, onGap gap) {
    int x = 0;
    for (const auto& [from, to] : covered) {
        if (from > x) gap(x, from);
        x = std::max(x, to);
    }
    if (x < width) gap(x, width);
}

}  // namespace

// Black only where no opaque picture paints anyway.
void renderCore::clearUncovered(int bands) {
    const Uint32 black = SDL_MapRGBA(canvas_->format, 0, 0, 0, 255);
    for (int band = 0; band < bands; ++band) {
        const int top = band * bandHeight;
        const int height = std::min(bandHeight, canvas_->h - top);
        forEachGap(covered_[static_cast<std::size_t>(band)], canvas_->w, [&](int from, int to) {
            SDL_Rect gap{from, top, to - from, height};
            SDL_FillRect(canvas_, &gap, black);
        });
    }
}

// The window's surface is memory X reads too: layer over layer straight into it costs
// twice what the same drawing costs elsewhere. A frame's first drawing paints every pixel,
// so it is made a band of rows at a time in a buffer that stays in the cache, and each
// band is copied out once.
void renderCore::composeByBands(int bands) {
    band_.prepare(canvas_->w);
    bandPieces_.resize(static_cast<std::size_t>(bands));
    for (auto& list : bandPieces_) list.clear();
    for (std::size_t item = 0; item < commands_.size(); ++item) {
        for (std::size_t piece = commands_[item].firstPiece; piece < commands_[item].lastPiece; ++piece)
            bandPieces_[static_cast<std::size_t>(pieces_[piece].y / bandHeight)].emplace_back(item, piece);
    }
    for (int band = 0; band < bands; ++band) composeBand(band, band_);
}

void renderCore::composeBand(int band, bandBuffer& pixels) {
    const int width = canvas_->w;
    const int top = band * bandHeight;
    const int height = std::min(bandHeight, canvas_->h - top);
    std::uint32_t* buffer = pixels.pixels.data();
    const rows into{buffer, width, top, pixels.view};
    const Uint32 black = SDL_MapRGBA(canvas_->format, 0, 0, 0, 255);
    forEachGap(covered_[static_cast<std::size_t>(band)], width, [&](int from, int to) {
        for (int y = 0; y < height; ++y) std::fill_n(buffer + y * width + from, to - from, black);
    });
    for (const auto& [item, piece] : bandPieces_[static_cast<std::size_t>(band)]) {
        drawPart(commands_[item], pieces_[piece], into);
    }
    for (int y = 0; y < height; ++y)
        std::memcpy(rowOf(canvas_, top + y), buffer + y * width, static_cast<std::size_t>(width) * sizeof(Uint32));
}

void renderCore::drawPart(const command& item, const rect& part, const rows& into) {
    const int sourceY = item.source.y + part.y - item.target.y;
    if (item.blended) {
        blendPiece(*item.pixels, item.source.x + part.x - item.target.x, sourceY, part, into);
        return;
    }
    if (item.period > 0) {
        drawRepeated(*item.pixels, item.source.x, item.period, item.anchorX, sourceY, part, into);
        return;
    }
    drawPiece(*item.pixels, item.source.x + part.x - item.target.x, sourceY, part, item.whole, into);
}

// Blended by SDL, as every translucent picture is, so that the pixels stay SDL's, into the
// rows being composed (a band's buffer, or the canvas) through a surface viewing them.
void renderCore::blendPiece(const decoded& pixels, int sourceX, int sourceY, const rect& target, const rows& into) {
    if (into.view == nullptr) return;
    SDL_SetSurfaceBlendMode(pixels.surface, SDL_BLENDMODE_BLEND);
    SDL_Rect from{sourceX, sourceY, target.w, target.h};
    SDL_Rect to{target.x, target.y - into.top, target.w, target.h};
    SDL_BlitSurface(pixels.surface, &from, into.view, &to);
}

renderCore::bandBuffer::~bandBuffer() { SDL_FreeSurface(view); }

void renderCore::bandBuffer::prepare(int width) {
    const std::size_t size = static_cast<std::size_t>(width) * bandHeight;
    if (pixels.size() == size && view != nullptr) return;
    SDL_FreeSurface(view);
    pixels.resize(size);
    view = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, bandHeight, 32,
                                              width * static_cast<int>(sizeof(Uint32)), canvasFormat);
}

// Columns [tileX, tileX + period) of the picture, over and over from canvas column anchorX.
// After one whole period, each copy takes what is already drawn on its left: twice as
// long each time, so a row of twenty cells takes about seven copies.
void renderCore::drawRepeated(const decoded& pixels, int tileX, int period, int anchorX, int sourceY, rect target,
                              const rows& into) {
    const int end = target.x + target.w;
    for (int y = 0; y < target.h; ++y) {
        const Uint32* from = rowOf(pixels.surface, sourceY + y) + tileX;
        Uint32* to = into.first + static_cast<std::ptrdiff_t>(target.y + y - into.top) * into.pitch;
        int x = target.x;
        const int phase = (x - anchorX) % period;
        int n = std::min(period - phase, end - x);
        copyPixels(to + x, from + phase, n);
        x += n;
        if (x >= end) continue;
        const int start = x;  // a whole period begins here
        n = std::min(period, end - x);
        copyPixels(to + x, from, n);
        x += n;
        while (x < end) {
            n = std::min(x - start, end - x);
            copyPixels(to + x, to + start, n);
            x += n;
        }
    }
}

void renderCore::drawPiece(const decoded& pixels, int sourceX, int sourceY, rect target, bool whole, const rows& into) {
    for (int y = 0; y < target.h; ++y) {
        const int sourceRow = sourceY + y;
        const Uint32* from = rowOf(pixels.surface, sourceRow);
        Uint32* to =
            into.first + static_cast<std::ptrdiff_t>(target.y + y - into.top) * into.pitch + target.x - sourceX;
        if (whole) {
            copyPixels(to + sourceX, from + sourceX, target.w);
            continue;
        }
        const std::int32_t* span = pixels.spans.data() + pixels.rowStart[static_cast<std::size_t>(sourceRow)];
        const std::int32_t* last = pixels.spans.data() + pixels.rowStart[static_cast<std::size_t>(sourceRow) + 1];
        const int right = sourceX + target.w;
        for (; span != last; span += 2) {
            if (span[1] <= sourceX) continue;
            if (span[0] >= right) break;
            const int start = std::max(span[0], sourceX);
            const int end = std::min(span[1], right);
            copyPixels(to + start, from + start, end - start);
        }
    }
}

void renderCore::copyWithSdl(SDL_Surface* from, rect source, rect target, bool blend) {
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

void renderCore::copyToRenderer(picture& pic, rect source, rect target, bool transparent, bool mirror) {
    SDL_Texture* texture = pic.texture;
    if (mirror) {
        if (pic.mirrored == nullptr) {
            const decoded& flipped = side(*pic.pixels, true);
            SDL_Surface* from = flipped.surface;
            SDL_Surface* opaqueView = nullptr;
            if (flipped.kind == decoded::alpha::opaque) {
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
    const bool blend = transparent && pic.pixels->kind != decoded::alpha::opaque;
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const SDL_Rect sourceRect{source.x, source.y, source.w, source.h};
    const SDL_Rect targetRect{target.x, target.y, target.w, target.h};
    SDL_RenderCopy(renderer_, texture, &sourceRect, &targetRect);
}

void renderCore::copy(picture& pic, rect source, rect target, bool transparent, bool mirror) {
    if (!canvasMode()) {
        copyToRenderer(pic, source, target, transparent, mirror);
        return;
    }
    SDL_Surface* area = beginCanvas();
    if (area == nullptr) return;
    const decoded& pixels = side(*pic.pixels, mirror);
    // As SDL_RenderCopy does: the source is cut to the picture, the target is kept, and a
    // target off the screen draws nothing.
    SDL_Rect whole{0, 0, pixels.width, pixels.height};
    SDL_Rect wanted{source.x, source.y, source.w, source.h};
    SDL_Rect cut{};
    if (SDL_IntersectRect(&wanted, &whole, &cut) == SDL_FALSE) return;
    if (!intersects(target.x, target.y, target.w, target.h, area->w, area->h)) return;
    const rect inside{cut.x, cut.y, cut.w, cut.h};
    const bool blend = transparent && pixels.kind != decoded::alpha::opaque;
    if (inside.w != target.w || inside.h != target.h) {
        copyWithSdl(pixels.surface, inside, target, blend);
        return;
    }
    copyToCanvas(pixels, inside, target, blend);
}

void renderCore::drawImage(int left, int top, int handle, bool transparent) {
    const auto found = images_.find(handle);
    if (found == images_.end()) return;
    picture& pic = found->second;
    const decoded& pixels = *pic.pixels;
    copy(pic, rect{0, 0, pixels.width, pixels.height}, rect{left, top, pixels.width, pixels.height}, transparent,
         false);
}

void renderCore::drawStretched(int left, int top, int right, int bottom, int handle, bool transparent) {
    const auto found = images_.find(handle);
    if (found == images_.end()) return;
    picture& pic = found->second;
    const decoded& pixels = *pic.pixels;
    copy(pic, rect{0, 0, pixels.width, pixels.height}, rect{left, top, right - left, bottom - top}, transparent, false);
}

void renderCore::drawRegion(float left, float top, int srcX, int srcY, int width, int height, int handle,
                            bool transparent, bool mirror) {
    const auto found = images_.find(handle);
    if (found == images_.end() || width <= 0 || height <= 0) return;
    picture& pic = found->second;
    rect source{srcX, srcY, width, height};
    // The same cell, read from the flipped picture, shows flipped in place.
    if (mirror) source.x = pic.pixels->width - srcX - width;
    // Whole-pixel placement, as the original surface did, keeps pixel art crisp.
    const rect target{static_cast<int>(SDL_floorf(left)), static_cast<int>(SDL_floorf(top)), width, height};
    copy(pic, source, target, transparent, mirror);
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
    textKey_.clear();
    char colourText[16];
    const int colourLength = SDL_snprintf(colourText, sizeof colourText, "%u:", colour);
    textKey_.append(colourText, static_cast<std::size_t>(colourLength));
    textKey_ += cp932;
    textImage image;
    if (const auto found = textCache_.find(textKey_); found != textCache_.end()) {
        image = found->second;
    } else {
        TTF_Font* face = font();
        if (face == nullptr) return;
        const std::string utf8 = cp932ToUtf8(cp932);
        const SDL_Color ink{static_cast<Uint8>((colour >> 16) & 0xFF), static_cast<Uint8>((colour >> 8) & 0xFF),
                            static_cast<Uint8>(colour & 0xFF), 255};
        SDL_Surface* surface = TTF_RenderUTF8_Solid(face, utf8.c_str(), ink);
        if (surface == nullptr) return;
        if (canvasMode()) {
            // The same pixels SDL would make a texture of: colour key turned into alpha.
            image.surface = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            if (image.surface != nullptr) SDL_SetSurfaceBlendMode(image.surface, SDL_BLENDMODE_BLEND);
        } else {
            image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        }
        SDL_FreeSurface(surface);
        if (image.texture == nullptr && image.surface == nullptr) return;
        if (textCache_.size() >= textCacheLimit) {
            for (auto& item : textCache_) {
                if (item.second.texture != nullptr) SDL_DestroyTexture(item.second.texture);
                SDL_FreeSurface(item.second.surface);
            }
            textCache_.clear();
        }
        textCache_.emplace(textKey_, image);
    }
    if (image.texture != nullptr) {
        int width = 0;
        int height = 0;
        SDL_QueryTexture(image.texture, nullptr, nullptr, &width, &height);
        const SDL_Rect target{x, y, width, height};
        SDL_RenderCopy(renderer_, image.texture, nullptr, &target);
        return;
    }
    SDL_Surface* area = beginCanvas();
    if (area == nullptr || !intersects(x, y, image.surface->w, image.surface->h, area->w, area->h)) return;
    copyWithSdl(image.surface, rect{0, 0, image.surface->w, image.surface->h},
                rect{x, y, image.surface->w, image.surface->h}, true);
}

}  // namespace komorebi
