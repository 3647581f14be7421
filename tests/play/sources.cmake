# SPDX-License-Identifier: MIT
set(PLAY_TESTS
  tests/play/playWorld.cpp
  tests/play/titleTest.cpp
  tests/play/endingTest.cpp
  tests/play/openingTest.cpp
  tests/play/pauseTest.cpp
  tests/play/deadTest.cpp
  tests/play/gameOverTest.cpp
  tests/play/gameMainTest.cpp
  tests/play/gameMainSequenceTest.cpp
  tests/play/imageCatalogueTest.cpp
  tests/play/sceneFlowTest.cpp
  tests/play/editorTest.cpp
  tests/play/stageDocumentTest.cpp
)
