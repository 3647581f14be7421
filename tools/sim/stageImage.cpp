// SPDX-License-Identifier: MIT
#include "stageImage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>

#include "game/player.h"
#include "resource/stageFiles.h"
#include "game/objectLists.h"
#include "platform/fatalError.h"
#include "platform/files/fileCheck.h"
#include "platform/text/fontLookup.h"
#include "platform/headless/headlessPlatform.h"
#include "platform/render/pngWriter.h"
#include "platform/platformAccess.h"
#include "resource/stageList.h"

namespace komorebi::sim {

namespace {

namespace fs = std::filesystem;

// 16 rows of 32 pixels make a picture 512 pixels high.
constexpr int shownRows = 16;

struct surfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using surfacePtr = std::unique_ptr<SDL_Surface, surfaceDeleter>;

// Each picture under root is loaded on first request and cached by relative path. The returned
// pointers stay valid while the box lives, and a missing or undecodable file throws with its
// relative path.
class pictureBox {
public:
    explicit pictureBox(fs::path root) : root_(std::move(root)) {}
    SDL_Surface* get(const std::string& relative) {
        auto found = pictures_.find(relative);
        if (found != pictures_.end()) return found->second.get();
        const std::string path = (root_ / relative).string();
        if (const std::string problem = pictureFileProblem(path); !problem.empty())
            throw fatalError("cannot read " + relative + ": " + problem);
        surfacePtr loaded(IMG_Load(path.c_str()));
        if (!loaded) throw fatalError("cannot read " + relative + ": cannot be decoded");
        SDL_Surface* raw = loaded.get();
        pictures_.emplace(relative, std::move(loaded));
        return raw;
    }

private:
    fs::path root_;
    std::map<std::string, surfacePtr> pictures_;
};

// Codes not listed, including 0, draw no terrain cell.
const char* terrainFile(int code) {
    switch (code) {
    case 1: return "ground1.png";
    case 2: return "ground2.png";
    case 3: return "fake_ground1.png";
    case 4: return "fake_ground2.png";
    case 5: return "start.png";
    case 7: return "goal.png";
    case 8: return "fast.png";
    default: return nullptr;
    }
}

const char* gimmickFile(int kind) {
    switch (kind) {
    case 6: return "center.png";
    case 9: return "meteo.png";
    case 10: return "rock.png";
    case 11: return "stone.png";
    case 12: return "switch_off.png";
    case 13: return "trap.png";
    default: return nullptr;
    }
}

// In the second forest the threats wear their evening colours, as in play.
std::string gimmickPicture(int kind, bool evening) {
    // This needs a kind that gimmickFile knows, since building a std::string from nullptr is
    // undefined; the only caller skips unknown kinds first. The ".png" suffix is replaced, so
    // "rock.png" becomes "rock_evening.png".
    const std::string file = gimmickFile(kind);
    switch (kind) {
    case 10:
    case 11:
    case 12:
    case 13: return evening ? file.substr(0, file.size() - 4) + "_evening.png" : file;
    default: return file;
    }
}

// The top-left 32×32 of the picture is centred on the given point, and SDL clips whatever falls
// off the canvas.
void blitCell(SDL_Surface* from, SDL_Surface* to, int centreX, int centreY) {
    SDL_Rect source{0, 0, 32, 32};
    SDL_Rect target{centreX - 16, centreY - 16, 32, 32};
    SDL_BlitSurface(from, &source, to, &target);
}

// A temporary ARGB surface filled with the colour and alpha is blended over the rectangle, so 45
// gives a faint line and 160 a strong one.
void blendRect(SDL_Surface* to, SDL_Rect rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    surfacePtr fill(SDL_CreateRGBSurfaceWithFormat(0, rect.w, rect.h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(fill.get(), nullptr, SDL_MapRGBA(fill->format, r, g, b, a));
    SDL_SetSurfaceBlendMode(fill.get(), SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(fill.get(), nullptr, to, &rect);
}

}  // namespace

void writeStageImage(const std::string& root, int stage, const std::string& pngPath) {
    // Read the stage through the game's own reader so the picture shows what the game loads.
    headlessPlatform::options opts;
    opts.render = false;
    headlessPlatform reader(opts);
    reader.initialise();
    // The platform stays installed until the objects are built and the heroine is placed, since
    // those steps also run game code.
    setPlatform(&reader);
    const fs::path oldDir = fs::current_path();
    fs::current_path(root);
    stageGrid grid;
    try {
        grid = readStageGrid(stage);
    } catch (...) {
        fs::current_path(oldDir);
        setPlatform(nullptr);
        throw;
    }
    fs::current_path(oldDir);
    objectLists stage0;
    stage0.build(grid, 0);
    player heroine;
    heroine.placeOnSign(0, grid);
    setPlatform(nullptr);

    // The width comes from the first row: 40 columns give a picture 1280 pixels wide.
    const int columns = static_cast<int>(grid.front().size());
    const int width = columns * 32;
    const int height = shownRows * 32;
    surfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!canvas) throw fatalError("out of memory for the stage picture");
    pictureBox pictures(fs::path(root) / "data/graph/gamaMain");
    const bool evening = stages::forestOf(stage) == stages::forest::second;
    // The background layers are drawn back to front, each tiled across the width from the top. The
    // last tile is clipped at the right edge.
    for (const std::string& layer : {std::string("bg/main_background1.png"),
                                     std::string(evening ? "bg/main_backforest2.png" : "bg/main_backforest1.png"),
                                     std::string(evening ? "bg/main_forest2.png" : "bg/main_forest1.png")}) {
        SDL_Surface* picture = pictures.get(layer);
        for (int x = 0; x < width; x += picture->w) {
            SDL_Rect target{x, 0, picture->w, picture->h};
            SDL_BlitSurface(picture, nullptr, canvas.get(), &target);
        }
    }
    // Rows past shownRows are not drawn, and short rows simply end early.
    for (int row = 0; row < shownRows && row < static_cast<int>(grid.size()); ++row) {
        const auto& cells = grid[static_cast<std::size_t>(row)];
        for (int column = 0; column < static_cast<int>(cells.size()) && column < columns; ++column) {
            if (const char* file = terrainFile(cells[static_cast<std::size_t>(column)]); file != nullptr)
                blitCell(pictures.get(std::string("object/") + file), canvas.get(), column * 32 + 16, row * 32 + 16);
        }
    }
    // Gimmicks are drawn centred on their built positions, after the terrain, so they cover it.
    for (const auto& object : stage0.gimmicks) {
        const char* file = gimmickFile(static_cast<int>(object.kind));
        if (file == nullptr) continue;
        if (object.kind == objectKind::meteo) {
            // A meteor waits above the screen; mark its column down to its cell too.
            blendRect(canvas.get(), SDL_Rect{static_cast<int>(object.x) - 2, 8, 4, height - 8}, 255, 80, 40, 60);
        }
        blitCell(pictures.get("object/" + gimmickPicture(static_cast<int>(object.kind), evening)), canvas.get(),
                 static_cast<int>(object.x), static_cast<int>(object.y));
    }
    // The heroine goes on after the gimmicks, so only the grid and the labels cover her.
    blitCell(pictures.get("player/stand.png"), canvas.get(), static_cast<int>(heroine.x), static_cast<int>(heroine.y));

    // A light grid, the screen's bottom edge, and column numbers every 5 columns.
    for (int x = 0; x < width; x += 32) blendRect(canvas.get(), SDL_Rect{x, 0, 1, height}, 255, 255, 255, x % 160 == 0 ? 110 : 45);
    for (int y = 0; y < height; y += 32) blendRect(canvas.get(), SDL_Rect{0, y, width, 1}, 255, 255, 255, 45);
    blendRect(canvas.get(), SDL_Rect{0, 480, width, 2}, 255, 60, 60, 160);
    if (TTF_WasInit() == 0) TTF_Init();
    const std::string fontPath = findJapaneseFont();
    // Without a font, the labels are skipped and the picture is still written.
    TTF_Font* font = fontPath.empty() ? nullptr : TTF_OpenFont(fontPath.c_str(), 12);
    if (font != nullptr) {
        for (int column = 0; column < columns; column += 5) {
            const std::string label = std::to_string(column);
            // Each label gets a dark backing box slightly larger than its text; its surface is
            // freed after the blit.
            SDL_Surface* text = TTF_RenderUTF8_Blended(font, label.c_str(), SDL_Color{255, 255, 255, 255});
            if (text == nullptr) continue;
            blendRect(canvas.get(), SDL_Rect{column * 32 + 2, 2, text->w + 4, text->h + 2}, 0, 0, 0, 140);
            SDL_Rect target{column * 32 + 4, 3, text->w, text->h};
            SDL_BlitSurface(text, nullptr, canvas.get(), &target);
            SDL_FreeSurface(text);
        }
        TTF_CloseFont(font);
    }
    // The PNG is written last, after all drawing, and a write problem throws.
    if (const std::string problem = writeSurfacePng(canvas.get(), pngPath); !problem.empty()) throw fatalError(problem);
}

}  // namespace komorebi::sim
