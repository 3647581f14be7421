// SPDX-License-Identifier: MIT
// komorebi-sim: the game on the headless backend, as fast as the machine allows.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>
#include <algorithm>

#include "app/optionParser.h"
#include "dataCheck.h"
#include "platform/fatalError.h"
#include "platform/files/fileCheck.h"
#include "platform/headless/headlessPlatform.h"
#include "platform/stopSignal.h"
#include "resource/stageCheck.h"
#include "recordPlay.h"
#include "replay.h"
#include "resource/stageList.h"
#include "simRun.h"
#include "solveCommand.h"
#include "stageImage.h"

namespace {

namespace fs = std::filesystem;
using komorebi::sim::runOptions;

// This text is printed after every usage error and, on its own, for --help. The exit statuses it
// lists are the ones that runCommand, finishOutput and main return; for example, 130 is 128 plus
// SIGINT's 2.
const char* usageText =
    "usage: komorebi-sim [options]\n"
    "  --root DIR         working directory of the run (holds data/); default: .\n"
    "  --frames N         stop after frame N at the latest\n"
    "  --input FILE       input script: 'FRAME EVENT ARGS' per line\n"
    "  --trace FILE       write every platform call\n"
    "  --shot F:FILE.png  save the frame F as presented (repeatable)\n"
    "  --stage N          start in stage N (skips logo, title and opening)\n"
    "  --pack NAME        the stage pack: a folder under data/ with a 'pack' file;\n"
    "                     'main' (or 'text') is the main game, the default\n"
    "  --state FILE       write the play state after every frame (JSON lines)\n"
    "  --no-draw          with --stage: play the stage without drawing it\n"
    "  --lang ja|en       the edition played (default ja, whatever the locale)\n"
    "  --user-dir DIR     read and keep progress and settings in DIR (default: none are)\n"
    "  --hint-states N    a practice hint steps at most N frames of play (default 3000000);\n"
    "                     it answers in the frame that asked, with no clock\n"
    "  --help             this text;  --version: the version\n"
    "\n"
    "       (every command takes --pack NAME; replays of other packs live in replays/NAME/)\n"
    "       komorebi-sim verify DIR [--root DIR]          verify every DIR/*.replay\n"
    "       komorebi-sim image --stage N OUT.png [--root DIR]   the whole stage as a picture\n"
    "       komorebi-sim play --stage N --record FILE [--root DIR]   play in a window, record a replay\n"
    "       komorebi-sim check [--root DIR]               check the data folder\n"
    "       komorebi-sim edit --stage N [--root DIR] [--input F] [--shot F:FILE.png] [--frames N]\n"
    "                                                     the stage editor, driven by an input script\n"
    "       komorebi-sim solve --stage N [--root DIR] [--max-blocks K] [--min-gap F] [--time S]\n"
    "                          [--threads T] [--out FILE.replay]   search a plan that clears stage N\n"
    "       komorebi-sim drill --stage N [--root DIR] [--min-gap F] [--time S] [--out FILE.replay]   add one\n"
    "                          click where she fails, again and again: SOLVED, or where it got stuck\n"
    "\n"
    "exit status: 0 done; 1 the game ended with a fatal error, a replay did not pass or the data\n"
    "check found problems; 2 usage, or a file that cannot be read or written; 130 / 143 stopped\n"
    "by SIGINT / SIGTERM. solve: 0 solved, 1 no solution (exhausted), 3 none found in the time\n";

// A usage error names the problem, repeats the whole usage text on stderr and exits with 2 at
// once, so no later step of the command runs.
[[noreturn]] void usage(const std::string& problem) {
    std::fprintf(stderr, "komorebi-sim: %s\n%s", problem.c_str(), usageText);
    std::exit(2);
}

// This works like usage but leaves out the text. It is for files and paths the tool cannot use,
// and the status is still 2.
[[noreturn]] void fail(const std::string& problem) {
    std::fprintf(stderr, "komorebi-sim: %s\n", problem.c_str());
    std::exit(2);
}

// The script is read before the run starts, within the size limit for scripts, so a file that
// cannot be read ends the command with 2.
std::string readScript(const std::string& path) {
    std::string text;
    std::string problem;
    if (!komorebi::readCheckedFile(path, komorebi::scriptFileLimit, text, problem)) fail("cannot read " + path + ": " + problem);
    return text;
}

void printVersion() { std::printf("komorebi-sim %s\n", KOMOREBI_VERSION); }

// This stays below the largest int (2147483647), so every count and frame that is parsed fits.
constexpr int largestNumber = 2000000000;

// A whole number option's take: from 0 up, as every count and frame of the simulator is.
komorebi::optionTake number(int& into, const char* name) { return komorebi::storeNumber(into, name, 0, largestNumber); }

// A time limit, in whole seconds.
komorebi::optionTake seconds(double& into, const char* name) {
    // The take parses into a local int first and copies it to the double only when the text was
    // accepted, so a bad value leaves the option's default. The target is held by reference and
    // must outlive the parse.
    return [&into, name](const std::string& value) {
        int whole = 0;
        std::string problem = number(whole, name)(value);
        if (problem.empty()) into = whole;
        return problem;
    };
}

// Relative names are resolved now, against the directory the tool was started in. An empty name is
// a usage error, and a failed resolution ends with 2.
std::string absolute(const std::string& path, const std::string& what) {
    if (path.empty()) usage(what + " needs a file name");
    std::error_code error;
    const fs::path full = fs::absolute(path, error);
    if (error) fail("cannot use " + path + ": " + error.message());
    return full.string();
}

// A failing query is reported as a problem with the path, and a path that is not a folder as a
// usage error; both exit with 2.
void requireDirectory(const std::string& root) {
    std::error_code error;
    const bool directory = fs::is_directory(root, error);
    if (error) fail("cannot use --root " + root + ": " + error.message());
    if (!directory) usage("no such directory: " + root);
}

// Makes the named pack the one every stage number refers to.
void choosePack(const std::string& root, const std::string& name) {
    // Any exception thrown while loading or installing the pack becomes a one-line failure that
    // names --pack, with exit status 2.
    try {
        komorebi::stages::usePack(komorebi::stages::loadPack(root, name));
    } catch (const std::exception& problem) {
        fail(std::string("--pack ") + name + ": " + problem.what());
    }
}

// Only the upper bound is checked here. The number take already refuses values below 0, and -1
// means no stage was given. The message quotes the pack's id and its last stage number.
void requireStage(int stage) {
    if (stage >= komorebi::stages::count())
        usage("--stage " + std::to_string(stage) + ": pack '" + komorebi::stages::current().id + "' has stages 0 to " +
              std::to_string(komorebi::stages::last()));
}

// --help and --version answer and end the command; the answer still goes through the output's check.
struct answered {};

// Reads the options from argv[first]; --help (or -h) is every command's and answers once the whole
// line is understood. Words that are not options are the command's files, when it takes any.
std::vector<std::string> readOptions(int argc, char** argv, int first, std::vector<komorebi::option> options,
                                     bool takesFiles = false) {
    // Both spellings share one flag take, so either one sets help.
    bool help = false;
    const komorebi::optionTake askHelp = komorebi::storeFlag(help);
    options.push_back({"--help", nullptr, askHelp});
    options.push_back({"-h", nullptr, askHelp});
    std::vector<std::string> files;
    std::function<void(const std::string&)> file;
    if (takesFiles) file = [&files](const std::string& word) { files.push_back(word); };
    // std::min keeps the start inside argv even when first is past argc. Words go to files only
    // when takesFiles has set the callback; otherwise an empty function is passed.
    const std::string problem =
        komorebi::parseOptions(std::vector<std::string>(argv + std::min(first, argc), argv + argc), options, file);
    if (!problem.empty()) usage(problem);
    // Help is answered only after the parse succeeded, so a bad option next to --help is still a
    // usage error. The answered exception unwinds to main, which exits with 0 once stdout has been
    // checked.
    if (help) {
        std::fputs(usageText, stdout);
        throw answered{};
    }
    return files;
}

// A take that keeps a file's absolute path: the run works in --root, the names are the caller's.
komorebi::optionTake filePath(std::string& into, const char* name) {
    // Resolving at parse time keeps the path the caller meant, even though the run works inside
    // --root.
    return [&into, name](const std::string& value) {
        into = absolute(value, name);
        return std::string();
    };
}

// The folder, then the pack in it, then the stage of that pack (when one is asked for).
void settleStage(const std::string& root, const std::string& pack, int stage) {
    // The order matters: the pack is looked up under root, and the stage bound comes from the
    // chosen pack, so each step needs the one before it.
    requireDirectory(root);
    choosePack(root, pack);
    if (stage >= 0) requireStage(stage);
}

struct subOptions {
    std::string root = ".";
    // A value of -1 means no stage was given, and settleStage then skips the bound check.
    int stage = -1;
    std::string pack;  // empty: the main game (check: every pack)
    std::string record;
    std::vector<std::string> positional;
};

subOptions parseSub(int argc, char** argv) {
    subOptions options;
    options.positional = readOptions(argc, argv, 2,
                                     {{"--root", "DIR", komorebi::storeValue(options.root)},
                                      {"--stage", "N", number(options.stage, "--stage")},
                                      {"--pack", "NAME", komorebi::storeValue(options.pack)},
                                      {"--record", "FILE", komorebi::storeValue(options.record)}},
                                     true);
    // Settling happens here for all four commands, so a bad --root, --pack or --stage stops each
    // of them before its own argument checks.
    settleStage(options.root, options.pack.empty() ? "main" : options.pack, options.stage);
    return options;
}

int subCommand(const std::string& name, int argc, char** argv) {
    const subOptions options = parseSub(argc, argv);
    if (name == "verify") {
        if (options.positional.size() != 1) usage("verify takes one folder of replays");
        // The replays are checked against the stage count of the pack chosen in parseSub.
        return komorebi::sim::verifyDirectory(options.root, options.positional[0], komorebi::stages::count());
    }
    if (name == "image") {
        if (options.stage < 0 || options.positional.size() != 1) usage("image needs --stage N and OUT.png");
        komorebi::sim::writeStageImage(options.root, options.stage, options.positional[0]);
        return 0;
    }
    if (name == "play") {
        if (options.stage < 0 || options.record.empty() || !options.positional.empty())
            usage("play needs --stage N and --record FILE");
        return komorebi::sim::playAndRecord(options.root, options.stage, options.record);
    }
    // Only verify, image, play and check reach subCommand, so anything past the three branches
    // above is check.
    if (!options.positional.empty()) usage("check takes no file");
    // The whole data folder with the main game; then the stages of every other pack (or only the one named).
    auto problems = komorebi::checkDataDirectory(options.root);
    // Each call checks the stage files of the pack currently in use. Warnings are printed at once
    // and do not count; only the other findings become problems.
    const auto checkStages = [&] {
        for (const komorebi::stageFinding& finding : komorebi::checkStageFiles(options.root)) {
            if (finding.warning()) std::printf("%s\n", finding.text().c_str());
            else problems.push_back(finding.text());
        }
    };
    checkStages();
    // With --pack given, only that pack is checked, since parseSub already chose it. Without it,
    // every pack in the folder is checked, and the main pack is skipped because the first call
    // already covered it.
    const std::vector<std::string> others =
        options.pack.empty() ? komorebi::stages::packIdsIn(options.root) : std::vector<std::string>{};
    for (const std::string& id : others) {
        if (id == komorebi::stages::mainPackId) continue;
        // A pack that fails to load is recorded as one problem and its stages are skipped, and the
        // check goes on with the next pack.
        try {
            komorebi::stages::usePack(komorebi::stages::loadPack(options.root, id));
        } catch (const std::exception& problem) {
            std::string what = problem.what();
            // A message that does not already start with a data path gets the prefix data/ID: so
            // that every line starts with a path, like the data check's lines. For example,
            // message M from pack extra becomes data/extra: M.
            if (!what.starts_with("data/")) what.insert(0, "data/" + id + ": ");
            problems.push_back(komorebi::escapedText(what));
            continue;
        }
        checkStages();
    }
    for (const auto& problem : problems) std::printf("%s\n", problem.c_str());
    std::printf(problems.empty() ? "data check: no problem\n" : "data check: %zu problems\n", problems.size());
    // Warnings never change the status; it is 1 only when at least one problem was collected.
    return problems.empty() ? 0 : 1;
}

int solveCommand(int argc, char** argv) {
    komorebi::sim::solveRequest request;
    std::string pack = "main";
    // hardware_concurrency may report 0, so the default is at least one thread; --threads replaces
    // it.
    request.options.threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    readOptions(argc, argv, 2,
                {{"--root", "DIR", komorebi::storeValue(request.root)},
                 {"--stage", "N", number(request.stage, "--stage")},
                 {"--pack", "NAME", komorebi::storeValue(pack)},
                 {"--max-blocks", "K", number(request.options.maxBlocks, "--max-blocks")},
                 {"--min-gap", "F", number(request.options.minGap, "--min-gap")},
                 {"--time", "S", seconds(request.options.seconds, "--time")},
                 {"--threads", "T", number(request.options.threads, "--threads")},
                 {"--out", "FILE.replay", komorebi::storeValue(request.outPath)}});
    if (request.stage < 0) usage("solve needs --stage N");
    // A click is a move, a press and a release; two must not overlap.
    if (request.options.minGap <= komorebi::sim::clickMoveLead) usage("--min-gap must be more than 8 frames");
    // The thread count is bounded on both sides, even though the number take alone would allow 0.
    if (request.options.threads < 1 || request.options.threads > 256) usage("--threads takes 1 to 256");
    // All options are read in full before the folder, pack and stage are settled, so --root may
    // come after --stage on the line.
    settleStage(request.root, pack, request.stage);
    return komorebi::sim::runSolve(request);
}

int drillCommand(int argc, char** argv) {
    komorebi::sim::drillRequest request;
    std::string pack = "main";
    readOptions(argc, argv, 2,
                {{"--root", "DIR", komorebi::storeValue(request.root)},
                 {"--stage", "N", number(request.stage, "--stage")},
                 {"--time", "S", seconds(request.options.seconds, "--time")},
                 {"--min-gap", "F", number(request.options.minGap, "--min-gap")},
                 {"--pack", "NAME", komorebi::storeValue(pack)},
                 {"--out", "FILE.replay", komorebi::storeValue(request.outPath)}});
    if (request.stage < 0) usage("drill needs --stage N");
    // This is the same gap bound as solve uses; drill takes no thread option.
    if (request.options.minGap <= komorebi::sim::clickMoveLead) usage("--min-gap must be more than 8 frames");
    settleStage(request.root, pack, request.stage);
    return komorebi::sim::runDrill(request);
}

int runCommand(int argc, char** argv) {
    // The commands with options of their own are picked by the first word; every other line, edit
    // included, is a plain run.
    if (argc > 1) {
        const std::string first = argv[1];
        if (first == "solve") return solveCommand(argc, argv);
        if (first == "drill") return drillCommand(argc, argv);
        if (first == "verify" || first == "image" || first == "play" || first == "check") return subCommand(first, argc, argv);
    }
    runOptions options;
    std::string pack = "main";
    // "edit" takes the options of a run: the stage, the input script, screenshots, frames.
    const bool edit = argc > 1 && std::string(argv[1]) == "edit";
    options.editStage = edit;
    bool version = false;
    readOptions(argc, argv, edit ? 2 : 1,
                {{"--root", "DIR", komorebi::storeValue(options.root)},
                 {"--frames", "N", number(options.frames, "--frames")},
                 {"--input", "FILE",
                  [&options](const std::string& value) {
                      // The script's text is loaded during the parse, so its name is taken
                      // relative to where the tool started.
                      options.inputText = readScript(value);
                      return std::string();
                  }},
                 {"--trace", "FILE", filePath(options.tracePath, "--trace")},
                 {"--state", "FILE", filePath(options.statePath, "--state")},
                 {"--stage", "N", number(options.stage, "--stage")},
                 {"--pack", "NAME", komorebi::storeValue(pack)},
                 {"--no-draw", nullptr, komorebi::storeFlag(options.drawStage, false)},
                 {"--lang", "ja|en",
                  [&options](const std::string& value) {
                      const auto chosen = komorebi::parseLanguage(value);
                      if (!chosen) return std::string("--lang takes ja or en");
                      options.edition = *chosen;
                      return std::string();
                  }},
                 {"--user-dir", "DIR", filePath(options.userDir, "--user-dir")},
                 {"--hint-states", "N", number(options.hintStates, "--hint-states")},
                 {"--shot", "F:FILE.png",
                  [&options](const std::string& shot) {
                      // The first colon splits the value, so 120:shot.png saves frame 120 to
                      // shot.png, resolved now. A value with no colon, or nothing after it, is
                      // refused, and a frame that is not a number returns the problem from number.
                      const auto colon = shot.find(':');
                      if (colon == std::string::npos || colon + 1 >= shot.size()) return std::string("--shot takes F:FILE.png");
                      int frame = 0;
                      if (std::string problem = number(frame, "--shot")(shot.substr(0, colon)); !problem.empty())
                          return problem;
                      options.shots[frame] = absolute(shot.substr(colon + 1), "--shot");
                      return std::string();
                  }},
                 {"--version", nullptr, komorebi::storeFlag(version)}});
    // --version is answered only after the whole line parses, and --help takes priority over it
    // because readOptions answers first.
    if (version) {
        printVersion();
        throw answered{};
    }
    // The folder comes first, then the pack, then the stage, because the stage bound depends on
    // the pack.
    requireDirectory(options.root);
    choosePack(options.root, pack);
    if (edit && options.stage < 0) usage("edit needs --stage N, 0 to " + std::to_string(komorebi::stages::last()));
    if (options.stage >= 0) requireStage(options.stage);
    // Only a --frames of 0 or more bounds the shots. For example, --frames 100 with --shot
    // 150:a.png is refused, because frame 150 is never reached.
    for (const auto& [frame, path] : options.shots) {
        if (options.frames >= 0 && frame > options.frames)
            usage("--shot " + std::to_string(frame) + " is after --frames " + std::to_string(options.frames) +
                  ": " + path + " would never be written");
    }
    // Lines are numbered from the script's start; a bad one is a usage error before anything runs.
    try {
        // The parsed result is thrown away. Parsing here only turns a bad line into exit 2 before
        // the headless run, which gets the raw text.
        komorebi::parseInputScript(options.inputText);
    } catch (const komorebi::fatalError& problem) {
        fail(problem.what());
    }
    const auto result = komorebi::sim::runHeadless(options);
    for (const auto& problem : result.problems) std::fprintf(stderr, "komorebi-sim: %s\n", problem.c_str());
    // A stop by signal takes priority over both the problems and the game's status. 128 plus the
    // signal gives 130 for SIGINT and 143 for SIGTERM, and any partly written files are named.
    if (result.interruptedBy != 0) {
        std::fprintf(stderr, "komorebi-sim: stopped by %s at frame %d\n", result.interruptedBy == SIGINT ? "SIGINT" : "SIGTERM",
                     result.lastFrame);
        for (const auto& kept : result.partialFiles)
            std::fprintf(stderr, "komorebi-sim: what was written so far is in %s\n", kept.c_str());
        return 128 + result.interruptedBy;
    }
    // Problems reported by the run mean exit 2, even when the game itself ended normally.
    if (!result.problems.empty()) return 2;
    return result.exitCode;
}

// The standard output is a file like the others: a verdict lost to a full disk or a closed pipe is a failure.
int finishOutput(int status) {
    // errno is cleared so that the message reports only an error from this flush.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "komorebi-sim: cannot write the standard output: %s\n",
                     errno != 0 ? std::strerror(errno) : "write error");
        // A lost verdict turns success or failure into 2; statuses that already mean something
        // else, such as 130 or 3, are kept.
        return status == 0 || status == 1 ? 2 : status;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Stop signals are caught before any command starts, so an interrupt during a run can be
    // reported by it.
    komorebi::catchStopSignals();
    try {
        // Every return passes through finishOutput so that a write error on stdout is still
        // caught. Exceptions print their message and end with 2.
        return finishOutput(runCommand(argc, argv));
    } catch (const answered&) {
        return finishOutput(0);
    } catch (const std::filesystem::filesystem_error& error) {
        std::fprintf(stderr, "komorebi-sim: %s\n", error.what());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "komorebi-sim: out of memory\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "komorebi-sim: %s\n", error.what());
    }
    return finishOutput(2);
}
