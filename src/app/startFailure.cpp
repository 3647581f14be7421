// SPDX-License-Identifier: MIT
#include "app/startFailure.h"

namespace komorebi {

// Picks the caption and message for a start problem: only language::english gets the English
// texts, and every other edition gets the Japanese ones. All texts are string literals, so the
// returned pointers stay valid after the call.
startFailureText startFailureIn(startProblem problem, language which) {
    if (which == language::english) {
        switch (problem) {
        case startProblem::noDisplay:
            return {"No display",
                    "No display is available (neither DISPLAY nor WAYLAND_DISPLAY names one), so the game cannot open "
                    "its window. Start it on a desktop, or set SDL_VIDEODRIVER to run without one."};
        // noWindow and noRenderer share a caption and differ only in the message.
        case startProblem::noWindow: return {"No window", "The game's window could not be opened."};
        case startProblem::noRenderer: return {"No window", "Nothing could draw in the game's window."};
        case startProblem::noSound:
            return {"No sound device",
                    "No sound device is available. To play without sound, start the game with SDL_AUDIODRIVER=dummy."};
        // unknown leaves the switch on purpose, as does any value with no case, and falls to the
        // general message below.
        case startProblem::unknown: break;
        }
        return {"Cannot start", "The game could not open its window or its sound."};
    }
    switch (problem) {
    case startProblem::noDisplay:
        return {"画面がありません",
                "画面がありません（DISPLAY も WAYLAND_DISPLAY もありません）。ゲームの窓をひらけません。"
                "デスクトップで起動してください。"};
    case startProblem::noWindow: return {"窓がひらけません", "ゲームの窓をひらけませんでした。"};
    case startProblem::noRenderer: return {"窓がひらけません", "ゲームの窓に描くことができませんでした。"};
    case startProblem::noSound:
        return {"音が出せません",
                "音を出す装置がありません。音なしで遊ぶには SDL_AUDIODRIVER=dummy をつけて起動してください。"};
    // The Japanese edition mirrors the English cases one for one, with unknown again falling to
    // the general message.
    case startProblem::unknown: break;
    }
    return {"起動できません", "ゲームの窓か音の準備ができませんでした。"};
}

}  // namespace komorebi
