# SPDX-License-Identifier: MIT
set(VIEW_SOURCES
  src/view/background.cpp
  src/view/stageView.cpp
  src/view/cellChanges.cpp
)
