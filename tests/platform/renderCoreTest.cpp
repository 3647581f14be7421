// SPDX-License-Identifier: MIT
// The renderer's own drawing (opaque runs copied, clear pixels and hidden parts skipped)
// must give, frame after frame, the pixels SDL's own software renderer gives, and the
// same ones as a fresh renderer that sees only that frame.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/renderCore.h"

namespace komorebi {
namespace {

namespace fs = std::filesystem;

// Pixel (x, y) of a test picture, as ARGB.
using painter = std::uint32_t (*)(int x, int y);

std::uint32_t hashOf(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093U ^ static_cast<std::uint32_t>(y) * 19349663U;
    h ^= h >> 13;
    h *= 0x5bd1e995U;
    return h ^ (h >> 15);
}

std::uint32_t backPixel(int x, int y) {
    return 0xFF000000U | (static_cast<std::uint32_t>(x) & 0xFF) << 16 | (y & 0xFF);
}
// Runs of leaves and holes of varying length: many spans per row, some rows solid, and
// a thicket solid from top to bottom.
std::uint32_t leavesPixel(int x, int y) {
    if (y % 64 < 8 || (x >= 500 && x < 700 && y >= 40)) return 0xFF204020U;
    return ((x / 7 + y / 5) % 3 == 0 || hashOf(x / 16, y / 4) % 4 == 0) ? 0xFF30A030U ^ (x & 0x1F) : 0;
}
std::uint32_t trunksPixel(int x, int y) { return (x % 200 < 24 || x % 300 < 90) ? 0xFF603010U + (y & 0x0F) : 0; }
std::uint32_t cellPixel(int x, int y) { return 0xFF806040U + static_cast<std::uint32_t>((x ^ y) & 0x0F); }
std::uint32_t spritePixel(int x, int y) {
    const int dx = x - 16;
    const int dy = y - 16;
    return dx * dx + dy * dy < 140 ? 0xFFE0C0A0U : 0;
}
std::uint32_t glassPixel(int, int) { return 0x80FFFFFFU; }
// Opaque in part: drawn without transparency, its clear pixels show as colour.
std::uint32_t signPixel(int x, int) { return x < 20 ? 0xFFFFFF00U : 0x00123456U; }

void writePicture(const std::string& path, int width, int height, painter paint) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) row[x] = paint(x, y);
    }
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
}

constexpr const char* pictureNames[] = {"back", "leaves", "trunks", "cell", "sprite", "glass", "sign"};
enum pictureIndex { back, leaves, trunks, cell, sprite, glass, sign, pictureCount };

// Frame n of a scene like the game's: a far background drifting left every other
// frame, two forests and the ground standing still, a walking sprite; a block that
// lands at frame 14 and a new row of the ground at 30; a pane of glass (blended)
// from frame 22; a sign drawn without transparency from frame 40. Each picture is
// drawn whole, by draw(picture, x, y, transparent, mirror).
template <typename drawFn>
void sceneOf(int n, const drawFn& draw) {
    const int drift = n / 2;
    draw(back, -drift, 0, true, false);
    draw(back, 1280 - drift, 0, true, false);
    for (const int x : {-320, 960}) {
        draw(trunks, x, 0, true, false);
        draw(leaves, x, 0, true, false);
    }
    for (int x = 0; x < 640; x += 32) draw(cell, x, 448, true, false);
    if (n >= 30)
        for (int x = 64; x < 400; x += 32) draw(cell, x, 416, true, false);
    if (n >= 14) draw(cell, 300, 200, true, false);
    if (n >= 40) draw(sign, 500, 100, false, false);
    draw(sprite, 10 + 3 * n, 416, true, n % 8 < 4);
    if (n >= 22) draw(glass, 200, 150, true, false);
    draw(sprite, 600 - n, 20, true, false);
}

struct pictures {
    int handle[pictureCount];
};

pictures loadAll(renderCore& core, const fs::path& dir) {
    pictures loaded{};
    for (int i = 0; i < pictureCount; ++i) {
        loaded.handle[i] = core.loadImage((dir / (std::string(pictureNames[i]) + ".png")).string());
        EXPECT_GT(loaded.handle[i], 0) << pictureNames[i];
    }
    return loaded;
}

// The scene drawn by the game's renderer.
void drawFrame(renderCore& core, const pictures& p, int n) {
    static constexpr int sizes[pictureCount][2] = {{1280, 480}, {1280, 480}, {1280, 480}, {32, 32},
                                                   {32, 32},    {64, 64},    {40, 20}};
    core.clear();
    sceneOf(n, [&](int picture, int x, int y, bool transparent, bool mirror) {
        core.drawRegion(static_cast<float>(x), static_cast<float>(y), 0, 0, sizes[picture][0], sizes[picture][1],
                        p.handle[picture], transparent, mirror);
    });
    core.finishFrame();
}

std::vector<std::uint32_t> pixelsOf(SDL_Surface* surface) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                 y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) out.push_back(row[x] & 0xFFFFFFU);
    }
    return out;
}

class renderCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("komorebi-render-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(dir_);
        writePicture((dir_ / "back.png").string(), 1280, 480, backPixel);
        writePicture((dir_ / "leaves.png").string(), 1280, 480, leavesPixel);
        writePicture((dir_ / "trunks.png").string(), 1280, 480, trunksPixel);
        writePicture((dir_ / "cell.png").string(), 32, 32, cellPixel);
        writePicture((dir_ / "sprite.png").string(), 32, 32, spritePixel);
        writePicture((dir_ / "glass.png").string(), 64, 64, glassPixel);
        writePicture((dir_ / "sign.png").string(), 40, 20, signPixel);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static SDL_Surface* canvas() { return SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888); }

    fs::path dir_;
};

// The same frame drawn by SDL's own software renderer, picture over picture.
std::vector<std::uint32_t> drawnBySdl(const fs::path& dir, int n) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* textures[pictureCount];
    for (int i = 0; i < pictureCount; ++i)
        textures[i] = IMG_LoadTexture(sdl, (dir / (std::string(pictureNames[i]) + ".png")).string().c_str());
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    sceneOf(n, [&](int picture, int x, int y, bool transparent, bool mirror) {
        SDL_Texture* texture = textures[picture];
        int w = 0;
        int h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        SDL_SetTextureBlendMode(texture, transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        const SDL_Rect to{x, y, w, h};
        SDL_RenderCopyEx(sdl, texture, nullptr, &to, 0, nullptr, mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    });
    SDL_RenderPresent(sdl);
    const auto pixels = pixelsOf(target);
    for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
    return pixels;
}

// The same frame drawn by SDL's surface blits, picture over picture, with SDL's own
// blending of the glass: what a plain canvas renderer would give, to the pixel.
std::vector<std::uint32_t> drawnBySurfaceBlits(const fs::path& dir, int n) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* surfaces[pictureCount];
    for (int i = 0; i < pictureCount; ++i) {
        SDL_Surface* loaded = IMG_Load((dir / (std::string(pictureNames[i]) + ".png")).string().c_str());
        surfaces[i] = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    SDL_FillRect(target, nullptr, 0);
    sceneOf(n, [&](int picture, int x, int y, bool transparent, bool mirror) {
        SDL_Surface* from = surfaces[picture];
        SDL_Surface* flipped = nullptr;
        if (mirror) {
            flipped = SDL_CreateRGBSurfaceWithFormat(0, from->w, from->h, 32, SDL_PIXELFORMAT_ARGB8888);
            for (int row = 0; row < from->h; ++row) {
                const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(from->pixels) +
                                                                        row * from->pitch);
                auto* out =
                    reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(flipped->pixels) + row * flipped->pitch);
                for (int column = 0; column < from->w; ++column) out[column] = in[from->w - 1 - column];
            }
            from = flipped;
        }
        SDL_SetSurfaceBlendMode(from, transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_Rect to{x, y, from->w, from->h};
        SDL_BlitSurface(from, nullptr, target, &to);
        SDL_FreeSurface(flipped);
    });
    const auto pixels = pixelsOf(target);
    for (SDL_Surface* surface : surfaces) SDL_FreeSurface(surface);
    SDL_FreeSurface(target);
    return pixels;
}

// Pixels that differ, but for the pane of glass: blending rounds a little differently.
std::size_t pixelsApart(const std::vector<std::uint32_t>& want, const std::vector<std::uint32_t>& got) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < want.size() && i < got.size(); ++i) {
        const std::size_t x = i % 640;
        const std::size_t y = i / 640;
        const bool glass = x >= 200 && x < 264 && y >= 150 && y < 214;
        count += want[i] != got[i] && !glass ? 1 : 0;
    }
    return count + (want.size() > got.size() ? want.size() - got.size() : got.size() - want.size());
}

TEST_F(renderCoreTest, framesMatchSdlAndAFreshRenderer) {
    SDL_Surface* target = canvas();
    ASSERT_NE(target, nullptr);
    renderCore core(target);
    const pictures kept = loadAll(core, dir_);
    for (int n = 0; n < 48; ++n) {
        drawFrame(core, kept, n);
        SDL_Surface* freshTarget = canvas();
        ASSERT_NE(freshTarget, nullptr);
        {
            renderCore fresh(freshTarget);
            drawFrame(fresh, loadAll(fresh, dir_), n);
        }
        const auto want = pixelsOf(freshTarget);
        const auto got = pixelsOf(target);
        SDL_FreeSurface(freshTarget);
        std::size_t differing = 0;
        std::size_t first = want.size();
        for (std::size_t i = 0; i < want.size(); ++i) {
            if (want[i] == got[i]) continue;
            if (differing++ == 0) first = i;
        }
        EXPECT_EQ(differing, 0U) << "frame " << n << ", first at x " << first % 640 << " y " << first / 640;
        EXPECT_EQ(pixelsApart(drawnBySdl(dir_, n), got), 0U) << "frame " << n << " against SDL";
        EXPECT_EQ(drawnBySurfaceBlits(dir_, n), got) << "frame " << n << " against SDL's surface blits";
    }
    SDL_FreeSurface(target);
}

// Rows of cells drawn cell after cell, as the ground is: from a sheet of three different
// tiles, starting off the left edge or not, running off the right edge or not, on a band's
// rows or across two bands, the same tile over and over or changing. SDL's pixels, on
// both ways of composing.
TEST_F(renderCoreTest, rowsOfCellsMatchSdl) {
    const fs::path sheetPath = dir_ / "sheet.png";
    writePicture(sheetPath.string(), 96, 32, [](int x, int y) { return 0xFF000000U | (hashOf(x, y) & 0xFFFFFFU); });
    struct rowCase {
        int left;
        int top;
        int count;
        const char* tiles;  // the tile of each cell, repeating
    };
    const rowCase cases[] = {{0, 448, 20, "0"}, {-10, 448, 21, "0"}, {-31, 96, 22, "1"}, {5, 96, 3, "2"},
                             {17, 200, 25, "0"}, {-1, 0, 1, "0"},  {3, 96, 8, "01"},  {-7, 300, 9, "001"},
                             {600, 96, 4, "2"},  {0, 96, 2, "10"}, {40, 8, 12, "2"}};
    for (const bool inBands : {false, true}) {
        for (const rowCase& row : cases) {
            const auto cellOf = [&](int i) { return row.tiles[static_cast<std::size_t>(i) % std::strlen(row.tiles)] - '0'; };
            SDL_Surface* target = canvas();
            ASSERT_NE(target, nullptr);
            {
                renderCore core(target);
                core.composeTargetInBands(inBands);
                const int sheet = core.loadImage(sheetPath.string());
                ASSERT_GT(sheet, 0);
                core.clear();
                for (int i = 0; i < row.count; ++i)
                    core.drawRegion(static_cast<float>(row.left + 32 * i), static_cast<float>(row.top), cellOf(i) * 32,
                                    0, 32, 32, sheet, true, false);
                core.finishFrame();
            }
            SDL_Surface* reference = canvas();
            ASSERT_NE(reference, nullptr);
            SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(reference);
            SDL_Texture* tiles = IMG_LoadTexture(sdl, sheetPath.string().c_str());
            ASSERT_NE(tiles, nullptr);
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
            SDL_RenderClear(sdl);
            for (int i = 0; i < row.count; ++i) {
                const SDL_Rect from{cellOf(i) * 32, 0, 32, 32};
                const SDL_Rect to{row.left + 32 * i, row.top, 32, 32};
                SDL_RenderCopy(sdl, tiles, &from, &to);
            }
            SDL_RenderPresent(sdl);
            EXPECT_EQ(pixelsOf(reference), pixelsOf(target))
                << (inBands ? "in bands, " : "") << "row from x " << row.left << " y " << row.top << ", "
                << row.count << " cells of " << row.tiles;
            SDL_DestroyTexture(tiles);
            SDL_DestroyRenderer(sdl);
            SDL_FreeSurface(reference);
            SDL_FreeSurface(target);
        }
    }
}

// The window's way: bands composed in a buffer, then copied out, frame after frame by a
// renderer that keeps its pictures and buffers.
TEST_F(renderCoreTest, framesComposedInBandsMatchAFreshRenderer) {
    SDL_Surface* target = canvas();
    ASSERT_NE(target, nullptr);
    renderCore core(target);
    core.composeTargetInBands(true);
    const pictures kept = loadAll(core, dir_);
    std::vector<std::vector<std::uint32_t>> want;
    for (int n = 0; n < 48; ++n) {
        SDL_Surface* freshTarget = canvas();
        ASSERT_NE(freshTarget, nullptr);
        {
            renderCore fresh(freshTarget);
            drawFrame(fresh, loadAll(fresh, dir_), n);
        }
        want.push_back(pixelsOf(freshTarget));
        SDL_FreeSurface(freshTarget);
    }
    for (int round = 0; round < 300; ++round) {
        const int n = round % 48;
        drawFrame(core, kept, n);
        const auto got = pixelsOf(target);
        std::size_t differing = 0;
        std::size_t first = got.size();
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (want[static_cast<std::size_t>(n)][i] == got[i]) continue;
            if (differing++ == 0) first = i;
        }
        ASSERT_EQ(differing, 0U) << "round " << round << ", first at x " << first % 640 << " y " << first / 640;
    }
    SDL_FreeSurface(target);
}

}  // namespace
}  // namespace komorebi
