# SPDX-License-Identifier: MIT
set(PLAY_SOURCES
  src/play/imageCatalogue.cpp
  src/play/gameMain.cpp
  src/play/gameEvents.cpp
  src/play/soundCues.cpp
  src/play/screenMusic.cpp
  src/play/stageSounds.cpp
  src/play/gameMainSequence.cpp
  src/play/opening.cpp
  src/play/pause.cpp
  src/play/dead.cpp
  src/play/gameOver.cpp
  src/play/failureCause.cpp
  src/play/failureNotice.cpp
  src/play/stageNotices.cpp
)
