// SPDX-License-Identifier: MIT
#include "recordPlay.h"

#include <cstdio>
#include <filesystem>

#include "app/frameLoop.h"
#include "platform/files/outputFile.h"
#include "app/sceneFlow.h"
#include "platform/fatalError.h"
#include "platform/input/inputScript.h"
#include "platform/sdl/sdlPlatform.h"
#include "play/gameMainSequence.h"
#include "replay.h"
#include "resource/stageList.h"

namespace komorebi::sim {

namespace {

// Writes a script line whenever the input differs from the last frame's.
class recorder : public sdlPlatform::inputObserver {
public:
    void frameInput(int mouseX, int mouseY, int buttons, bool space, bool enter) override {
        ++frame_;
        if (mouseX != mouseX_ || mouseY != mouseY_) {
            out_.mouse(frame_, mouseX, mouseY);
            mouseX_ = mouseX;
            mouseY_ = mouseY;
        }
        for (const int button : {mouseLeft, mouseRight, mouseMiddle}) {
            const bool now = (buttons & button) != 0;
            if (now == ((buttons_ & button) != 0)) continue;
            if (now) out_.press(frame_, button);
            else out_.release(frame_, button);
        }
        buttons_ = buttons;
        if (space != space_) {
            if (space) out_.keyDown(frame_, "space");
            else out_.keyUp(frame_, "space");
        }
        space_ = space;
        if (enter != enter_) {
            if (enter) out_.keyDown(frame_, "return");
            else out_.keyUp(frame_, "return");
        }
        enter_ = enter;
    }
    const std::string& text() const { return out_.text(); }

private:
    inputScriptWriter out_;
    int frame_ = 0;
    int mouseX_ = -100000;
    int mouseY_ = -100000;
    int buttons_ = 0;
    bool space_ = false;
    bool enter_ = false;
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
