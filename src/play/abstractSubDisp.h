// SPDX-License-Identifier: MIT
// A screen inside a play-through: opening, gameplay, pause, failure, game over.
#pragma once

namespace komorebi {

inline constexpr int codeOpening = 1;
inline constexpr int codeGameMain = 2;
inline constexpr int codePause = 3;
inline constexpr int codeDead = 4;
inline constexpr int codeGameOver = 5;
inline constexpr int codeEnding = 6;
inline constexpr int codeTitle = 7;
inline constexpr int codeQuit = 99;

class abstractSubDisp {
public:
    virtual ~abstractSubDisp() = default;
    virtual void enter() = 0;
    // One frame; returns the code of the sub-display to run next.
    virtual int update() = 0;
    virtual void leave() {}
};

}  // namespace komorebi
