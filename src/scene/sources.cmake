# SPDX-License-Identifier: MIT
set(SCENE_SOURCES
  src/scene/tmLogo.cpp
  src/scene/title.cpp
  src/scene/ending.cpp
  src/scene/stageSelect.cpp
)
