# SPDX-License-Identifier: MIT
set(RESOURCE_TESTS
  tests/resource/imageTableTest.cpp
  tests/resource/recordFileTest.cpp
  tests/resource/editionTest.cpp
  tests/resource/playerFilesTest.cpp
  tests/resource/stageRecordsTest.cpp
  tests/resource/ownReplaysTest.cpp
  tests/resource/stageFilesTest.cpp
  tests/resource/stagePackTest.cpp
  tests/resource/keyValueTextTest.cpp
  tests/resource/pictureListTest.cpp
  tests/resource/stageCheckTest.cpp
)
