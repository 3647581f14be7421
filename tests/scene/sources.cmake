# SPDX-License-Identifier: MIT
set(SCENE_TESTS
  tests/scene/logoTest.cpp
  tests/scene/titleTest.cpp
  tests/scene/endingTest.cpp
  tests/scene/miniPictureTest.cpp
)
