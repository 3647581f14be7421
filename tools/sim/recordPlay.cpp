// SPDX-License-Identifier: MIT
#include "recordPlay.h"

#include <cstdio>
#include <filesystem>

#include "app/frameLoop.h"
#include "platform/files/outputFile.h"
#include "app/sceneFlow.h"
#include "platform/fatalError.h"
#include "platform/input/inputRecorder.h"
#include "platform/sdl/sdlPlatform.h"
#include "play/gameMainSequence.h"
#include "replay.h"
#include "resource/stageList.h"

namespace komorebi::sim {

namespace {

// The window's input, frame by frame, into the replay's script.
class recorder : public sdlPlatform::inputObserver {
public:
    void frameInput(int mouseX, int mouseY, int buttons, bool space, bool enter) override {
        script_.frame(++frame_, mouseX, mouseY, buttons, space, enter);
    }
    const std::string& text() const { return script_.text(); }

private:
    inputRecorder script_;
    int frame_ = 0;
};

}  // namespace

int playAndRecord(const std::string& root, int stage, const std::string& replayPath) {
    std::error_code error;
    const std::string absolutePath = std::filesystem::absolute(replayPath, error).string();
    if (error) throw fatalError("cannot write " + replayPath + ": " + error.message());
    replayHeader header;
    header.stage = stage;
    header.pack = stages::current().id;
    if (std::string problem; !stageDigest(root, stage, header.digest, problem)) throw fatalError(problem);
    // The target is made ready before the window opens: a session is never played only to be lost.
    outputFile out;
    if (!out.open(absolutePath)) throw fatalError(out.error());
    recorder input;
    sdlPlatform window;
    window.setInputObserver(&input);
    const auto oldDir = std::filesystem::current_path();
    std::filesystem::current_path(root);
    const int status = runGame(window, [stage] { return makePlayThroughAt(stage); });
    std::filesystem::current_path(oldDir);
    if (status != 0) {
        // The game failed: what was recorded does not replay, and a good replay in its place stays.
        out.abandon();
        std::fprintf(stderr, "komorebi-sim: the game ended with status %d; %s left as it was\n", status,
                     absolutePath.c_str());
        return status;
    }
    out.write(replayHeaderText(header) + input.text());
    if (!out.commit()) throw fatalError(out.error());
    return 0;
}

}  // namespace komorebi::sim
