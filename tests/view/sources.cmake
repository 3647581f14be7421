# SPDX-License-Identifier: MIT
set(VIEW_TESTS
  tests/view/backgroundTest.cpp
  tests/view/terrainDrawTest.cpp
  tests/view/stageDrawTest.cpp
)
