# SPDX-License-Identifier: MIT
set(CONTENT_TESTS
  tests/content/dataCheckTest.cpp
)
