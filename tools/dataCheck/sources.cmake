# SPDX-License-Identifier: MIT
set(DATACHECK_SOURCES
  tools/dataCheck/dataCheck.cpp
)
