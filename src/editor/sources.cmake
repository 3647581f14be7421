# SPDX-License-Identifier: MIT
set(EDITOR_SOURCES
  src/editor/stageDocument.cpp
  src/editor/ownPack.cpp
  src/editor/editorView.cpp
  src/editor/editorPlay.cpp
  src/editor/solverRunner.cpp
  src/editor/stageEditor.cpp
)
