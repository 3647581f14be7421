set(PLAY_SOURCES
  src/play/imageCatalogue.cpp
  src/play/gameMainSequence.cpp
  src/play/opening.cpp
  src/play/pause.cpp
  src/play/dead.cpp
  src/play/gameOver.cpp
)
