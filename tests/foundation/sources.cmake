# SPDX-License-Identifier: MIT
set(FOUNDATION_TESTS
  tests/foundation/frameLoopTest.cpp
  tests/foundation/inputTest.cpp
  tests/foundation/imageTableTest.cpp
  tests/foundation/recordFileTest.cpp
  tests/foundation/logoTest.cpp
  tests/foundation/lineFileTest.cpp
  tests/foundation/languageTest.cpp
  tests/foundation/editionTest.cpp
  tests/foundation/playerFilesTest.cpp
  tests/foundation/commandLineTest.cpp
  tests/foundation/dataFolderTest.cpp
  tests/foundation/stageFilesTest.cpp
  tests/foundation/stagePackTest.cpp
  tests/foundation/renderCoreTest.cpp
  tests/foundation/traceFormatTest.cpp
)
