// SPDX-License-Identifier: MIT
// After a failure in practice: start again from the start sign, from the
// centre sign, or take over at a moment of the attempt picked on a short
// timeline, the stage shown as it stood then and the failed attempt's blocks
// as ghosts. Keys 1, 2, 3 (Enter takes over), Left and Right pick the moment;
// or the mouse on the buttons and the timeline.
#pragma once

#include <memory>
#include <vector>

#include "platform/screen.h"
#include "play/abstractSubDisp.h"
#include "play/playContext.h"
#include "view/stageView.h"

namespace komorebi {

inline constexpr int codeRetry = 8;

class practiceRetry : public abstractSubDisp {
public:
    explicit practiceRetry(playContext* context);
    ~practiceRetry() override;

    void enter() override;
    int update() override;

    enum class choice { none, fromStart, fromCentre, takeOver };
    // Carries the choice out on the play-through; returns the code to go on with.
    int choose(choice chosen);

    int picked = 0;  // the moment taken over at
    static screenRect buttonArea(int i);
    static constexpr screenRect timelineArea{40.0F, 92.0F, 600.0F, 112.0F};

private:
    playContext* context_;  // not owned
    std::unique_ptr<stageView> view_;
    std::vector<stageObject> failedBlocks_;
    int failedFrames_ = 0;
    int keysBefore_ = ~0;
    int buttonsBefore_ = ~0;
    bool pressedHere_ = false;
};

}  // namespace komorebi
