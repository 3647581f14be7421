# SPDX-License-Identifier: MIT
set(SIM_TESTS
  tests/sim/simFlowTest.cpp
  tests/sim/comfortsFlowTest.cpp
  tests/sim/practiceFlowTest.cpp
  tests/sim/menusFlowTest.cpp
)

add_test(NAME endingFlow COMMAND ${CMAKE_SOURCE_DIR}/tests/sim/endingFlow.sh $<TARGET_FILE:komorebi-sim>
         ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/endingFlow)
add_test(NAME traceGainsOnly COMMAND ${CMAKE_SOURCE_DIR}/tests/sim/traceGainsOnly.sh ${CMAKE_SOURCE_DIR}
         ${CMAKE_BINARY_DIR}/traceGainsOnly)
add_test(NAME rulesAlone COMMAND ${CMAKE_SOURCE_DIR}/tests/sim/rulesAlone.sh $<TARGET_FILE:komorebi-sim>
         ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/rulesAlone)
add_test(NAME solveStages COMMAND ${CMAKE_SOURCE_DIR}/tests/sim/solveStages.sh $<TARGET_FILE:komorebi-sim>
         ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/solveStages)
set_tests_properties(solveStages PROPERTIES TIMEOUT 3600)
add_test(NAME englishWholeGame COMMAND ${CMAKE_SOURCE_DIR}/tests/sim/englishWholeGame.sh $<TARGET_FILE:komorebi-sim>
         ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/englishWholeGame)
add_test(NAME packFlow COMMAND ${CMAKE_SOURCE_DIR}/tests/sim/packFlow.sh $<TARGET_FILE:komorebi-sim>
         ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/packFlow)
add_test(NAME drillStages COMMAND ${CMAKE_SOURCE_DIR}/tests/sim/drillStages.sh $<TARGET_FILE:komorebi-sim> ${CMAKE_SOURCE_DIR})
set_tests_properties(drillStages PROPERTIES TIMEOUT 1800)
add_test(NAME stageReport COMMAND ${CMAKE_SOURCE_DIR}/tests/sim/stageReport.sh $<TARGET_FILE:komorebi-stage-report>
         ${CMAKE_SOURCE_DIR})
add_test(NAME editorSaves COMMAND ${CMAKE_SOURCE_DIR}/tests/sim/editorSaves.sh $<TARGET_FILE:komorebi-sim>
         ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/editorSaves)
add_test(NAME ownReplays COMMAND ${CMAKE_SOURCE_DIR}/tests/sim/ownReplays.sh $<TARGET_FILE:komorebi-sim>
         ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/ownReplays)
