# SPDX-License-Identifier: MIT
set(APP_TESTS
  tests/app/frameLoopTest.cpp
  tests/app/commandLineTest.cpp
  tests/app/optionParserTest.cpp
  tests/app/dataFolderTest.cpp
  tests/app/sceneFlowTest.cpp
)
