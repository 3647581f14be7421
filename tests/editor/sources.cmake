# SPDX-License-Identifier: MIT
set(EDITOR_TESTS
  tests/editor/editorTest.cpp
  tests/editor/stageDocumentTest.cpp
)
