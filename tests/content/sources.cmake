# SPDX-License-Identifier: MIT
set(CONTENT_TESTS
  tests/content/dataCheckTest.cpp
  tests/content/pictureListTest.cpp
  tests/content/stageCheckTest.cpp
)
