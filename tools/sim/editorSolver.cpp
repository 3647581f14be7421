// SPDX-License-Identifier: MIT
#include "editorSolver.h"

#include "solver.h"

namespace komorebi::sim {

stageSolver editorSolver(double seconds) {
    // The seconds value is copied into the closure, so each call the editor makes searches with
    // the same limit on one thread and starts from the stage it is given.
    return [seconds](const stageInPlay& start, const std::function<bool()>& stop) {
        solverOptions options;
        options.seconds = seconds;
        options.threads = 1;
        const solverResult result = solveStage(start, options, stop, {});
        solverAnswer answer;
        answer.solved = result.verdict == solverVerdict::solved;
        // The exhausted flag is set only when the search ran out and also left no plan.
        answer.exhausted = result.verdict == solverVerdict::exhausted && result.plan.empty();
        answer.blocks = result.blocks;
        answer.fewest = result.minimumProved;
        // Each planned click is copied field by field into the editor's own click type.
        for (const plannedClick& click : result.plan)
            answer.plan.push_back(solverClick{click.frame, click.mouseX, click.mouseY, click.ramp});
        return answer;
    };
}

}  // namespace komorebi::sim
