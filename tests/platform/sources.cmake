# SPDX-License-Identifier: MIT
set(PLATFORM_TESTS
  tests/platform/inputTest.cpp
  tests/platform/inputRecorderTest.cpp
  tests/platform/lineFileTest.cpp
  tests/platform/languageTest.cpp
  tests/platform/renderCoreTest.cpp
  tests/platform/soundEffectTest.cpp
  tests/platform/traceFormatTest.cpp
)
