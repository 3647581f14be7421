// komorebi-sim: the game on the headless backend, as fast as the machine allows.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "simRun.h"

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
    "  --state FILE       write the play state after every frame (JSON lines)\n";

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

int runCommand(int argc, char** argv) {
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
    } catch (const std::string& error) {
        std::fprintf(stderr, "komorebi-sim: %s\n", error.c_str());
        return 2;
    }
}
