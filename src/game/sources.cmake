# SPDX-License-Identifier: MIT
set(GAME_SOURCES
  src/game/animation.cpp
  src/game/player.cpp
  src/game/stageInPlay.cpp
  src/game/stageContacts.cpp
  src/game/stageHash.cpp
  src/game/stageObject.cpp
  src/game/objectLists.cpp
)
