# SPDX-License-Identifier: MIT
set(PLAY_TESTS
  tests/play/openingTest.cpp
  tests/play/pauseTest.cpp
  tests/play/deadTest.cpp
  tests/play/gameOverTest.cpp
  tests/play/gameMainTest.cpp
  tests/play/soundCueTest.cpp
  tests/play/gameMainSequenceTest.cpp
  tests/play/imageCatalogueTest.cpp
  tests/play/practiceHintTest.cpp
  tests/play/practiceReplayTest.cpp
  tests/play/practiceHintKeyTest.cpp
  tests/play/failureCauseTest.cpp
  tests/play/stageNoticesTest.cpp
  tests/play/settingsInUseTest.cpp
)
