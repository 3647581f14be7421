# SPDX-License-Identifier: MIT
set(SIM_SOURCES
  tools/sim/simRun.cpp
  tools/sim/replay.cpp
  tools/sim/stageImage.cpp
  tools/sim/recordPlay.cpp
  tools/sim/solveCommand.cpp
  tools/sim/editorSolver.cpp
)
if(EXISTS ${CMAKE_SOURCE_DIR}/tools/dataCheck/sources.cmake)
  include(tools/dataCheck/sources.cmake)
endif()
# The solver needs the rules alone.
add_library(komorebi_solver STATIC tools/sim/solver.cpp tools/sim/drill.cpp)
target_include_directories(komorebi_solver PUBLIC tools/sim)
target_compile_options(komorebi_solver PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi_solver PUBLIC komorebi_rules)

add_library(komorebi_sim STATIC ${SIM_SOURCES} ${DATACHECK_SOURCES})
target_include_directories(komorebi_sim PUBLIC tools/sim tools/dataCheck)
target_compile_options(komorebi_sim PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi_sim PUBLIC komorebi_core komorebi_solver)

add_executable(komorebi-sim tools/sim/main.cpp)
target_compile_options(komorebi-sim PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi-sim PRIVATE komorebi_sim)
target_compile_definitions(komorebi-sim PRIVATE KOMOREBI_VERSION="${PROJECT_VERSION}")
include(tools/soak/sources.cmake)
include(tools/stageReport/sources.cmake)

# The stage editor, with the simulator's solver and replays behind its V and R keys.
add_executable(komorebi-edit src/app/editorMain.cpp)
target_compile_options(komorebi-edit PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi-edit PRIVATE komorebi_sim)
target_compile_definitions(komorebi-edit PRIVATE KOMOREBI_VERSION="${PROJECT_VERSION}")
