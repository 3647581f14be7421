// SPDX-License-Identifier: MIT
// Game events of the last frame, for observers such as the simulator. The
// game itself never reads them back.
#pragma once

namespace komorebi {

enum class gameEvent { none, failed, cleared, gameOver };

void reportGameEvent(gameEvent event);
// The event of the frame (the last one reported), then none again.
gameEvent takeGameEvent();

}  // namespace komorebi
