// komorebi-sim: the game on the headless backend, as fast as the machine allows.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "dataCheck.h"
#include "stageCheck.h"
#include "recordPlay.h"
#include "replay.h"
#include "resource/stageList.h"
#include "simRun.h"
#include "stageImage.h"

namespace {

namespace fs = std::filesystem;
using komorebi::sim::runOptions;

const char* usageText =
    "usage: komorebi-sim [options]\n"
    "  --root DIR         working directory of the run (holds data/); default: .\n"
    "  --frames N         stop after frame N at the latest\n"
    "  --input FILE       input script: 'FRAME EVENT ARGS' per line\n"
    "  --trace FILE       write every platform call\n"
    "  --shot F:FILE.png  save the frame F as presented (repeatable)\n"
    "  --stage N          start in stage N (skips logo, title and opening)\n"
    "  --state FILE       write the play state after every frame (JSON lines)\n"
    "\n"
    "       komorebi-sim verify DIR [--root DIR]          verify every DIR/*.replay\n"
    "       komorebi-sim image --stage N OUT.png [--root DIR]   the whole stage as a picture\n"
    "       komorebi-sim play --stage N --record FILE [--root DIR]   play in a window, record a replay\n"
    "       komorebi-sim check [--root DIR]               check the data folder\n";

[[noreturn]] void usage(const std::string& problem) {
    std::fprintf(stderr, "komorebi-sim: %s\n%s", problem.c_str(), usageText);
    std::exit(2);
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) usage("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int toInt(const std::string& text, const std::string& what) {
    try {
        std::size_t used = 0;
        const long value = std::stol(text, &used);
        if (used != text.size() || value < 0 || value > 2000000000L) throw std::invalid_argument(text);
        return static_cast<int>(value);
    } catch (const std::exception&) {
        usage(what + " needs a whole number, not '" + text + "'");
    }
}

std::string absolute(const std::string& path) { return fs::absolute(path).string(); }

struct subOptions {
    std::string root = ".";
    int stage = -1;
    std::string record;
    std::vector<std::string> positional;
};

subOptions parseSub(int argc, char** argv) {
    subOptions options;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--root") options.root = value();
        else if (arg == "--stage") options.stage = toInt(value(), "--stage");
        else if (arg == "--record") options.record = value();
        else if (!arg.empty() && arg[0] == '-') usage("unknown option " + arg);
        else options.positional.push_back(arg);
    }
    if (!fs::is_directory(options.root)) usage("no such directory: " + options.root);
    return options;
}

int subCommand(const std::string& name, int argc, char** argv) {
    const subOptions options = parseSub(argc, argv);
    if (name == "verify") {
        if (options.positional.size() != 1) usage("verify takes one folder of replays");
        return komorebi::sim::verifyDirectory(options.root, options.positional[0], komorebi::stages::count);
    }
    if (name == "image") {
        if (options.stage < 0 || options.positional.size() != 1) usage("image needs --stage N and OUT.png");
        komorebi::sim::writeStageImage(options.root, options.stage, options.positional[0]);
        return 0;
    }
    if (name == "play") {
        if (options.stage < 0 || options.record.empty()) usage("play needs --stage N and --record FILE");
        return komorebi::sim::playAndRecord(options.root, options.stage, options.record);
    }
    auto problems = komorebi::checkDataDirectory(options.root);
    for (auto& problem : komorebi::checkStageFiles(options.root)) {
        if (komorebi::isStageWarning(problem)) std::printf("%s\n", problem.c_str());
        else problems.push_back(std::move(problem));
    }
    for (const auto& problem : problems) std::printf("%s\n", problem.c_str());
    std::printf(problems.empty() ? "data check: no problem\n" : "data check: %zu problems\n", problems.size());
    return problems.empty() ? 0 : 1;
}

int runCommand(int argc, char** argv) {
    if (argc > 1) {
        const std::string first = argv[1];
        if (first == "verify" || first == "image" || first == "play" || first == "check") return subCommand(first, argc, argv);
    }
    runOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--root") options.root = value();
        else if (arg == "--frames") options.frames = toInt(value(), "--frames");
        else if (arg == "--input") options.inputText = readWhole(value());
        else if (arg == "--trace") options.tracePath = absolute(value());
        else if (arg == "--state") options.statePath = absolute(value());
        else if (arg == "--stage") options.stage = toInt(value(), "--stage");
        else if (arg == "--shot") {
            const std::string shot = value();
            const auto colon = shot.find(':');
            if (colon == std::string::npos || colon + 1 >= shot.size()) usage("--shot takes F:FILE.png");
            options.shots[toInt(shot.substr(0, colon), "--shot")] = absolute(shot.substr(colon + 1));
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(usageText, stdout);
            return 0;
        } else {
            usage("unknown option " + arg);
        }
    }
    if (!fs::is_directory(options.root)) usage("no such directory: " + options.root);
    return komorebi::sim::runHeadless(options).exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return runCommand(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "komorebi-sim: %s\n", error.what());
        return 2;
    } catch (const std::string& error) {  // the stage files' errors, until they are fatalError too
        std::fprintf(stderr, "komorebi-sim: %s\n", error.c_str());
        return 2;
    }
}
