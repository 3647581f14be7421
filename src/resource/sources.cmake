set(RESOURCE_SOURCES
  src/resource/imageTable.cpp
  src/resource/stageFiles.cpp
  src/resource/recordFile.cpp
)
