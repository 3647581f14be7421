// SPDX-License-Identifier: MIT
#include "app/editorSolver.h"

#include <filesystem>
#include <string>

#include "platform/files/outputFile.h"
#include "resource/stageList.h"
#include "resource/replayHeader.h"
#include "solver/solver.h"

namespace komorebi::sim {

stageSolver editorSolver(double seconds) {
    return [seconds](const stageInPlay& start, const std::function<bool()>& stop) {
        solverOptions options;
        options.seconds = seconds;
        options.threads = 1;
        // The editor's stop callback is passed through so a search can be cut short.
        // options.seconds bounds it otherwise.
        const solverResult result = solveStage(start, options, stop, {});
        solverAnswer answer;
        answer.solved = result.verdict == solverVerdict::solved;
        // A search that ran out while holding a plan is not reported as exhausted; only a
        // fruitless one is.
        answer.exhausted = result.verdict == solverVerdict::exhausted && result.plan.empty();
        answer.blocks = result.blocks;
        answer.fewest = result.minimumProved;
        // Each planned click is copied field by field into the editor's own click type.
        for (const plannedClick& click : result.plan)
            answer.plan.push_back(solverClick{click.frame, click.mouseX, click.mouseY, click.ramp});
        return answer;
    };
}

replayKeeper editorReplayKeeper() {
    return [](int stage, const std::string& inputScript) -> std::string {
        replayHeader header;
        header.stage = stage;
        header.pack = stages::current().id;
        std::string problem;
        // The digest ties the replay to the stage files as saved in the working directory. Without
        // one, nothing is written.
        if (!stageDigest(".", stage, header.digest, problem)) return "not kept: " + problem;
        std::error_code error;
        // The main game's replays sit in replays/, another pack's in a folder of its own.
        const std::string folder =
            header.pack == stages::mainPackId ? std::string("replays") : "replays/" + header.pack;
        // A folder that cannot be made is not reported here; writeWholeFile's failure then says
        // why.
        std::filesystem::create_directories(folder, error);
        const std::string path = folder + "/stage" + std::to_string(stage) + ".replay";
        problem = writeWholeFile(path, replayHeaderText(header) + inputScript);
        // The returned text is a message for the editor to show, whether it worked or not.
        return problem.empty() ? "kept the play as " + path : "not kept: " + problem;
    };
}

}  // namespace komorebi::sim
