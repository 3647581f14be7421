// SPDX-License-Identifier: MIT
// Frame cost against the floor: a whole gameplay frame of the busy bench
// stage (input, clear, update with all drawing, present) against the least
// any 640 x 480 game pays on the same renderer (plain SDL: clear, one opaque
// full-screen copy from a texture in the renderer's format, present),
// interleaved in rounds so that both see the same machine.
// Also times every title frame up to and including the one that builds the
// play-through (54 pictures and the first stage).
//
// usage: komorebi-frame-bench --backend sdl|headless [--frames N] [--round K]
#include <SDL.h>
#include <SDL_image.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/framePacer.h"
#include "app/sceneFlow.h"
#include "benchSupport.h"
#include "platform/platformAccess.h"
#include "play/abstractSubDisp.h"
#include "play/gameMainSequence.h"
#include "scene/title.h"

namespace {

using namespace komorebi;
using namespace komorebi::bench;

constexpr int pacedTitleFrames = 62;

// Opaque 640 x 480 picture of the game: the floor's one copy.
constexpr const char* floorPicture = "data/graph/title/title_background.png";

struct input {
    virtual ~input() = default;
    virtual void set(int x, int y, int buttons) = 0;
};

template <typename platformType>
struct inputOf : input {
    explicit inputOf(platformType& target) : target(target) {}
    void set(int x, int y, int buttons) override {
        target.setMouse(x, y);
        target.setButtons(buttons);
    }
    platformType& target;
};

// The busy stage's clicks by gameplay frame: a block every 40 frames.
void busyInput(input& in, int gameplayFrame) {
    const int phase = gameplayFrame % 40;
    const int column = 3 + 3 * ((gameplayFrame / 40) % 6);
    const int button = (gameplayFrame / 40) % 3 == 0 ? mouseRight : mouseLeft;
    in.set(column * 32 + 16, 2 * 32 + 16, phase >= 2 && phase < 6 ? button : 0);
}

// One frame as the frame loop runs it, without the pacing sleep. Returns
// false when the scene asks to end the program.
bool frame(platform& p, std::unique_ptr<fwSequence>& scene) {
    if (p.processMessages() != 0) return false;
    if (p.clearScreen() != 0) return false;
    scene->update();
    if (std::unique_ptr<fwSequence> next = scene->takeNext()) scene = std::move(next);
    p.present();
    return true;
}

double processCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void report(const char* name, const summary& s) {
    std::printf("%s.median_us %.1f\n%s.p99_us %.1f\n%s.worst_us %.1f\n%s.frames %zu\n", name, s.median, name, s.p99,
                name, s.worst, name, s.count);
}

// The floor, drawn by plain SDL on the renderer the game's frames go to: the
// window's, or a software renderer on an offscreen surface of its own.
class floorRenderer {
public:
    explicit floorRenderer(SDL_Renderer* target) {
        if (target == nullptr) {
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888);
            if (surface_ != nullptr) target = ownRenderer_ = SDL_CreateSoftwareRenderer(surface_);
        }
        renderer_ = target;
        SDL_Surface* loaded = IMG_Load(floorPicture);
        if (renderer_ == nullptr || loaded == nullptr) return;
        // Opaque, in the renderer's own format: the cheapest copy it has.
        SDL_Surface* opaque = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(loaded);
        if (opaque == nullptr) return;
        texture_ = SDL_CreateTextureFromSurface(renderer_, opaque);
        SDL_FreeSurface(opaque);
        if (texture_ != nullptr) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    ~floorRenderer() {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        if (ownRenderer_ != nullptr) SDL_DestroyRenderer(ownRenderer_);
        SDL_FreeSurface(surface_);
    }
    bool ready() const { return texture_ != nullptr; }

    void frame() {
        SDL_PumpEvents();
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        if (ownRenderer_ != nullptr)
            SDL_RenderFlush(renderer_);
        else
            SDL_RenderPresent(renderer_);
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* ownRenderer_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

// The renderer of the game's window (the bench has only that one).
SDL_Renderer* windowRenderer() {
    for (Uint32 id = 1; id < 16; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id); window != nullptr) return SDL_GetRenderer(window);
    }
    return nullptr;
}

int run(platform& p, input& in, int gameFrames, int roundLength, bool window) {
    setPlatform(&p);
    p.setWindowedMode(true);
    p.setLogOutput(false);
    p.setWindowTitle("bench");
    if (p.initialise() == -1) {
        std::fprintf(stderr, "frame bench: the platform did not start\n");
        return 1;
    }
    p.selectBackBuffer(drawTarget::backBuffer);

    // Title: shown for a second, paced as the game paces it (a quick player; the game shows
    // its logo for eight seconds before), then the start item is held: the title builds
    // the play-through 60 frames later.
    std::vector<double> titleFrames;
    double buildFrame = 0;
    {
        installSceneFlow();
        std::unique_ptr<fwSequence> scene = makeScene(sceneCode::title);
        in.set(325, 315, 0);
        for (int n = 0; n < 300; ++n) {
            if (n < pacedTitleFrames) std::this_thread::sleep_for(std::chrono::milliseconds(framePeriodMs));
            if (n == pacedTitleFrames) in.set(325, 315, mouseLeft);
            const fwSequence* before = scene.get();
            const auto start = clockType::now();
            frame(p, scene);
            const double spent = microsecondsSince(start);
            titleFrames.push_back(spent);
            if (scene.get() != before) {
                buildFrame = spent;
                break;
            }
        }
        in.set(0, 0, 0);
    }

    floorRenderer floor(window ? windowRenderer() : nullptr);
    if (!floor.ready()) {
        std::fprintf(stderr, "frame bench: cannot draw the floor: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<double> floorFrames;
    std::vector<double> gameFrameTimes;
    std::unique_ptr<fwSequence> game;
    int gameplayFrame = 0;
    int restarts = 0;
    // A few frames first, so that lazily made things are not counted.
    for (int warm = 0; warm < 2; ++warm) floor.frame();
    // CPU time of the whole process (every thread) per counted frame, beside the wall-clock time.
    double floorCpu = 0;
    double gameCpu = 0;
    while (static_cast<int>(gameFrameTimes.size()) < gameFrames) {
        for (int n = 0; n < roundLength; ++n) {
            const double cpuStart = processCpuMicroseconds();
            const auto start = clockType::now();
            floor.frame();
            floorFrames.push_back(microsecondsSince(start));
            floorCpu += processCpuMicroseconds() - cpuStart;
        }
        for (int n = 0; n < roundLength; ++n) {
            if (!game) {
                game = makePlayThroughAt(0);
                gameplayFrame = 0;
                ++restarts;
            }
            ++gameplayFrame;
            busyInput(in, gameplayFrame);
            const double cpuStart = processCpuMicroseconds();
            const auto start = clockType::now();
            const bool going = frame(p, game);
            const double spent = microsecondsSince(start);
            const double cpuSpent = processCpuMicroseconds() - cpuStart;
            const auto* play = dynamic_cast<const gameMainSequence*>(game.get());
            // Only frames that began and ended in the gameplay count; the
            // stage is started afresh when it is left (cleared or failed).
            if (going && play != nullptr && play->currentCode == codeGameMain) {
                if (gameplayFrame > 1) {
                    gameFrameTimes.push_back(spent);
                    gameCpu += cpuSpent;
                }
            } else {
                game.reset();
            }
        }
    }
    game.reset();

    const summary floorSummary = summarise(floorFrames);
    const summary gameSummary = summarise(gameFrameTimes);
    const summary titleSummary = summarise(titleFrames);
    report("floor", floorSummary);
    report("game", gameSummary);
    report("title", titleSummary);
    std::printf("title.build_frame_us %.1f\n", buildFrame);
    std::printf("game.restarts %d\n", restarts);
    std::printf("ratio.median %.3f\n", gameSummary.median / floorSummary.median);
    std::printf("floor.cpu_us %.1f\ngame.cpu_us %.1f\n", floorCpu / static_cast<double>(floorFrames.size()),
                gameCpu / static_cast<double>(gameFrameTimes.size()));
    p.shutDown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string backend = "headless";
    int frames = 4000;
    int roundLength = 250;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--backend" && i + 1 < argc)
            backend = argv[++i];
        else if (arg == "--frames" && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (arg == "--round" && i + 1 < argc)
            roundLength = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s --backend sdl|headless [--frames N] [--round K]\n", argv[0]);
            return 2;
        }
    }
    try {
        benchRoot root;
        if (chdir(root.path().c_str()) != 0) return 1;
        std::printf("backend %s\n", backend.c_str());
        int status = 0;
        if (backend == "sdl") {
            scriptedSdlPlatform p({});
            inputOf<scriptedSdlPlatform> in(p);
            status = run(p, in, frames, roundLength, true);
            std::printf("renderer %s\n", p.rendererName().c_str());
        } else {
            headlessPlatform::options options;
            options.render = true;
            options.trace = false;
            options.everyFrame = true;
            headlessPlatform p(options);
            inputOf<headlessPlatform> in(p);
            status = run(p, in, frames, roundLength, false);
        }
        if (chdir("/") != 0) return 1;
        return status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "frame bench: %s\n", error.what());
        return 1;
    }
}
