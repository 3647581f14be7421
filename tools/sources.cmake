# SPDX-License-Identifier: MIT
set(SIM_SOURCES
  tools/sim/simRun.cpp
  tools/sim/replay.cpp
  tools/sim/stageImage.cpp
  tools/sim/recordPlay.cpp
  tools/sim/solveCommand.cpp
)
if(EXISTS ${CMAKE_SOURCE_DIR}/tools/dataCheck/sources.cmake)
  include(tools/dataCheck/sources.cmake)
endif()
add_library(komorebi_sim STATIC ${SIM_SOURCES} ${DATACHECK_SOURCES})
target_include_directories(komorebi_sim PUBLIC tools/sim tools/dataCheck)
target_compile_options(komorebi_sim PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi_sim PUBLIC komorebi_core)

add_executable(komorebi-sim tools/sim/main.cpp)
target_compile_options(komorebi-sim PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi-sim PRIVATE komorebi_sim)
target_compile_definitions(komorebi-sim PRIVATE KOMOREBI_VERSION="${PROJECT_VERSION}")
include(tools/soak/sources.cmake)
include(tools/stageReport/sources.cmake)
