// SPDX-License-Identifier: MIT
// Memory: the peak resident set of a whole game, logo to ending and back to
// the title, on the real backend (a window; the renderer the game picks),
// driven by replays/whole_game.replay without pacing. Prints the resident
// set at every change of scene, the peak, and the sizes of what the game
// keeps decoded (every picture of data/graph, every sound of data/se).
//
// usage: komorebi-memory-bench [--frames N] [REPLAY]   (--frames: close the window after frame N)
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <typeinfo>

#include "app/frameLoop.h"
#include "benchSupport.h"
#include "play/gameMainSequence.h"
#include "scene/ending.h"
#include "scene/title.h"
#include "scene/tmLogo.h"

namespace {

using namespace komorebi;
using namespace komorebi::bench;
namespace fs = std::filesystem;

constexpr int framesAfterScript = 120;

const char* sceneName(const fwSequence* scene) {
    if (dynamic_cast<const tmLogo*>(scene) != nullptr) return "logo";
    if (dynamic_cast<const title*>(scene) != nullptr) return "title";
    if (dynamic_cast<const gameMainSequence*>(scene) != nullptr) return "play";
    if (dynamic_cast<const ending*>(scene) != nullptr) return "ending";
    return "none";
}

double mib(long long bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// What the game holds decoded, measured on the files themselves.
void reportContent() {
    long long pictures = 0;
    long long biggest = 0;
    for (const auto& item : fs::recursive_directory_iterator("data/graph")) {
        if (item.path().extension() != ".png") continue;
        SDL_Surface* picture = IMG_Load(item.path().c_str());
        if (picture == nullptr) continue;
        const long long bytes = 4LL * picture->w * picture->h;
        pictures += bytes;
        biggest = std::max(biggest, bytes);
        SDL_FreeSurface(picture);
    }
    std::printf("content.pictures_mib %.1f\ncontent.largest_picture_mib %.1f\n", mib(pictures), mib(biggest));
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mix_Init(MIX_INIT_MP3);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return;
    for (const auto& item : fs::directory_iterator("data/se")) {
        Mix_Chunk* sound = Mix_LoadWAV(item.path().c_str());
        if (sound == nullptr) continue;
        std::printf("content.sound_mib.%s %.1f\n", item.path().filename().c_str(), mib(sound->alen));
        Mix_FreeChunk(sound);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Mix_Quit();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::string replay = sourceRoot() + "/replays/whole_game.replay";
        int frameLimit = 0;
        for (int i = 1; i < argc; ++i) {
            if (std::string(argv[i]) == "--frames" && i + 1 < argc)
                frameLimit = std::atoi(argv[++i]);
            else
                replay = fs::absolute(argv[i]).string();
        }
        if (chdir(sourceRoot().c_str()) != 0) return 1;
        auto script = parseInputScript(readWhole(replay));
        const int last = script.empty() ? 0 : script.rbegin()->first;
        inputEvent close;
        close.what = inputEvent::type::close;
        script.emplace(frameLimit > 0 ? frameLimit : last + framesAfterScript, close);

        scriptedSdlPlatform platform(std::move(script));
        const char* shown = "";
        int frames = 0;
        const int status = runGame(platform, {}, [&](const fwSequence* scene) {
            ++frames;
            const char* now = sceneName(scene);
            if (std::string(now) != shown) {
                std::printf("scene %-6s from frame %6d: resident %.1f MiB, peak so far %.1f MiB\n", now,
                            platform.frame(), residentKib() / 1024.0, peakResidentKib() / 1024.0);
                shown = now;
            }
        });
        std::printf("renderer %s\nmemory.frames %d\nmemory.exit %d\n", platform.rendererName().c_str(), frames, status);
        std::printf("memory.peak_mib %.1f\n", peakResidentKib() / 1024.0);
        std::fflush(stdout);
        reportContent();
        return status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "memory bench: %s\n", error.what());
        return 1;
    }
}
