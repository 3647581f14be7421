# SPDX-License-Identifier: MIT
set(APP_SOURCES
  src/app/commandLine.cpp
  src/app/optionParser.cpp
  src/app/dataFolder.cpp
  src/app/editorReplays.cpp
  src/app/frameLoop.cpp
  src/app/framePacer.cpp
  src/app/sceneFlow.cpp
  src/app/stateLine.cpp
)
