// SPDX-License-Identifier: MIT
// Helpers for the play-through screens: a hand-built shared state and
// frame stepping with the trace of one frame at hand.
#pragma once

#include <string>
#include <vector>

#include "platform/input/mouseLatch.h"
#include "view/background.h"
#include "game/player.h"
#include "play/abstractSubDisp.h"
#include "framework/fwSequence.h"
#include "play/playContext.h"
#include "resource/imageTable.h"
#include "testSupport.h"

namespace komorebi::test {

// What the game-play scene shares with its screens, without the scene.
// Needs the game data and a platform; destroy it before the platform goes.
struct sharedPlayState {
    sharedPlayState();
    ~sharedPlayState();
    sharedPlayState(const sharedPlayState&) = delete;
    sharedPlayState& operator=(const sharedPlayState&) = delete;

    imageTable images;
    mouseButtonLatch latch;
    player heroine;
    background scenery{&images};
    playContext context;
};

class playWorld : public worldTest {
protected:
    void SetUp() override;

    // One frame of a screen, as the frame loop would run it.
    int step(abstractSubDisp& screen);
    fwSequence* step(fwSequence& scene);
    // Runs frames while the screen returns stayCode; returns how many were run
    // including the one that returned something else (limit + 1 if none did).
    int stepWhile(abstractSubDisp& screen, int stayCode, int limit);

    // A left click at (x, y): pressed in one frame, released in the next.
    // Returns what the frame of the release returned.
    int click(abstractSubDisp& screen, int x, int y);
    fwSequence* click(fwSequence& scene, int x, int y);

    // The key goes down (or up) at the start of the next frame.
    void setKey(int keyCode, bool down);

    // The calls of op made in the given frame, without the frame number.
    std::vector<std::string> opsInFrame(int frame, const std::string& op) const;
    std::vector<std::string> opsInLastFrame(const std::string& op) const;
    // Every call made in the given frame, in order, without the frame number.
    std::vector<std::string> callsInFrame(int frame) const;
};

// Trace argument for a drawn picture: "drawRegion PATH LEFT TOP SRCX 0 W H 1 MIRROR".
std::string regionCall(const std::string& path, int left, int top, int sourceX, int width, int height,
                       bool mirror = false);
// The text as drawText records it: lower-case hex of the bytes, "-" when empty.
std::string textHex(const std::string& bytes);

}  // namespace komorebi::test
