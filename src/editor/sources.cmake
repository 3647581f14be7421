# SPDX-License-Identifier: MIT
set(EDITOR_SOURCES
  src/editor/stageEditor.cpp
)
