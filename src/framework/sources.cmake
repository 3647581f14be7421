# SPDX-License-Identifier: MIT
set(FRAMEWORK_SOURCES
  src/framework/fwSequence.cpp
)
