# SPDX-License-Identifier: MIT
set(RESOURCE_SOURCES
  src/resource/imageTable.cpp
  src/resource/stageFiles.cpp
  src/resource/recordFile.cpp
  src/resource/edition.cpp
  src/resource/stageList.cpp
  src/resource/stagePack.cpp
  src/resource/stageNames.cpp
  src/resource/stageCheck.cpp
  src/resource/keyedFile.cpp
  src/resource/keyValueText.cpp
  src/resource/playerFiles.cpp
  src/resource/stageRecords.cpp
  src/resource/laterSettings.cpp
  src/resource/replayHeader.cpp
  src/resource/ownReplays.cpp
)
