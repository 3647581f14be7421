# SPDX-License-Identifier: MIT
set(SIM_TESTS
  tests/sim/simFlowTest.cpp
  tests/sim/comfortsFlowTest.cpp
)

add_test(NAME endingFlow COMMAND ${CMAKE_SOURCE_DIR}/tests/sim/endingFlow.sh $<TARGET_FILE:komorebi-sim>
         ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/endingFlow)
add_test(NAME rulesAlone COMMAND ${CMAKE_SOURCE_DIR}/tests/sim/rulesAlone.sh $<TARGET_FILE:komorebi-sim>
         ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/rulesAlone)
add_test(NAME solveStages COMMAND ${CMAKE_SOURCE_DIR}/tests/sim/solveStages.sh $<TARGET_FILE:komorebi-sim>
         ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/solveStages)
set_tests_properties(solveStages PROPERTIES TIMEOUT 3600)
