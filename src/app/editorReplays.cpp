// SPDX-License-Identifier: MIT
#include "app/editorReplays.h"

#include <filesystem>
#include <string>

#include "platform/files/outputFile.h"
#include "resource/stageList.h"
#include "resource/replayHeader.h"

namespace komorebi::sim {

replayKeeper editorReplayKeeper() {
    return [](int stage, const std::string& inputScript) -> std::string {
        replayHeader header;
        header.stage = stage;
        header.pack = stages::current().id;
        std::string problem;
        if (!stageDigest(".", stage, header.digest, problem)) return "not kept: " + problem;
        std::error_code error;
        // The main game's replays sit in replays/, another pack's in a folder of its own, and the
        // player's own pack's inside it (the game's folder may be read-only).
        const stages::pack& pack = stages::current();
        const std::string folder = !pack.place.empty()            ? pack.place + "/replays"
                                   : header.pack == stages::mainPackId ? std::string("replays")
                                                                      : "replays/" + header.pack;
        std::filesystem::create_directories(folder, error);
        const std::string path = folder + "/stage" + std::to_string(stage) + ".replay";
        problem = writeWholeFile(path, replayHeaderText(header) + inputScript);
        return problem.empty() ? "kept the play as " + path : "not kept: " + problem;
    };
}

}  // namespace komorebi::sim
