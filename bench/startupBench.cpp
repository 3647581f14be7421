// SPDX-License-Identifier: MIT
// Start-up: the time from starting a process to its first presented frame,
// for the game (the real backend, the team logo as first scene) and for the
// least SDL program (komorebi-minimal-window), with SDL's defaults and on the
// renderer the game picks without a GPU, spawned alternately. The clock
// starts before fork in the driver; the child stops it with the monotonic
// clock right after its first present (startMarker.h).
//
// usage: komorebi-startup-bench [--rounds N]
//        komorebi-startup-bench --child FD    the game, until its first frame
#include <SDL.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/frameLoop.h"
#include "benchSupport.h"
#include "platform/sdl/sdlPlatform.h"
#include "startMarker.h"

namespace {

using namespace komorebi;
using namespace komorebi::bench;

int childMain(int fd) {
    if (chdir(sourceRoot().c_str()) != 0) return 1;
    sdlPlatform platform;
    bool sent = false;
    return runGame(platform, {}, [&](const fwSequence*) {
        if (sent) return;
        sent = true;
        sendStartMarker(fd);
        // Closes the window: the loop ends before the next frame.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
}

std::string ownDirectory() {
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string result(path, static_cast<std::size_t>(length));
    return result.substr(0, result.rfind('/'));
}

struct firstFrame {
    double wallMs = -1;  // from fork to the marker; -1 when none came
    double cpuMs = -1;   // CPU time the child had used by then
};

// environment: NAME=VALUE settings for the child only.
firstFrame timeToFirstFrame(const std::string& program, const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment = {}) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const std::int64_t start = monotonicNanoseconds();
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, 1);
            dup2(quiet, 2);
        }
        for (const std::string& setting : environment) {
            const std::size_t equals = setting.find('=');
            setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        words.push_back(std::to_string(channel[1]));
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(channel[1]);
    std::int64_t stamp[2] = {0, 0};
    pollfd wait{channel[0], POLLIN, 0};
    bool got = false;
    if (child > 0 && poll(&wait, 1, 20000) == 1) got = read(channel[0], stamp, sizeof stamp) == sizeof stamp;
    close(channel[0]);
    if (child > 0) {
        if (!got) kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
    }
    if (!got) return {};
    return {static_cast<double>(stamp[0] - start) / 1e6, static_cast<double>(stamp[1]) / 1e6};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return childMain(std::atoi(argv[2]));
    int rounds = 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--rounds N]\n", argv[0]);
            return 2;
        }
    }
    const std::string self = ownDirectory() + "/komorebi-startup-bench";
    const std::string minimal = ownDirectory() + "/komorebi-minimal-window";
    std::vector<double> game;
    std::vector<double> least;
    std::vector<double> gameCpu;
    std::vector<double> leastCpu;
    std::vector<double> tuned;  // the minimal program on the renderer the game picks here
    // One of each first: the files are then in the page cache for every counted round.
    for (int round = -1; round < rounds; ++round) {
        const firstFrame gameFrame = timeToFirstFrame(self, {"--child"});
        const firstFrame leastFrame = timeToFirstFrame(minimal, {});
        const firstFrame tunedFrame =
            timeToFirstFrame(minimal, {}, {"SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"});
        if (gameFrame.wallMs < 0 || leastFrame.wallMs < 0 || tunedFrame.wallMs < 0) {
            std::fprintf(stderr, "startup bench: a child showed no frame (is there a display?)\n");
            return 1;
        }
        if (round < 0) continue;
        game.push_back(gameFrame.wallMs);
        least.push_back(leastFrame.wallMs);
        gameCpu.push_back(gameFrame.cpuMs);
        leastCpu.push_back(leastFrame.cpuMs);
        tuned.push_back(tunedFrame.wallMs);
    }
    const double gameMedian = median(game);
    const double leastMedian = median(least);
    std::printf("startup.game_median_ms %.1f\nstartup.game_worst_ms %.1f\n", gameMedian,
                *std::max_element(game.begin(), game.end()));
    std::printf("startup.minimal_median_ms %.1f\nstartup.minimal_worst_ms %.1f\n", leastMedian,
                *std::max_element(least.begin(), least.end()));
    std::printf("startup.game_best_ms %.1f\nstartup.minimal_best_ms %.1f\n",
                *std::min_element(game.begin(), game.end()), *std::min_element(least.begin(), least.end()));
    // CPU time of the process up to its first frame (dynamic loading included).
    std::printf("startup.game_cpu_median_ms %.1f\nstartup.minimal_cpu_median_ms %.1f\n", median(gameCpu),
                median(leastCpu));
    // The same least program told to use SDL's software renderer without OpenGL under it, as the
    // game does on a machine without a GPU: the yardstick that excuses nothing.
    const double tunedMedian = median(tuned);
    std::printf("startup.minimal_software_median_ms %.1f\nratio.startup_software %.3f\n", tunedMedian,
                gameMedian / tunedMedian);
    std::printf("startup.rounds %d\nratio.startup %.3f\n", rounds, gameMedian / leastMedian);
    return 0;
}
