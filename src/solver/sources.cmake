# SPDX-License-Identifier: MIT
set(SOLVER_SOURCES
  src/solver/solver.cpp
  src/solver/plannedClick.cpp
  src/solver/drill.cpp
)
