# SPDX-License-Identifier: MIT
# The reliability suite: malformed data, one case at a time (through the game
# and the data check), the real game ending on SIGTERM / SIGINT under Xvfb,
# and the simulator against hostile files and signals.
set(RELIABILITY_TESTS
  tests/reliability/malformedDataTest.cpp
  tests/reliability/malformedData.cpp
  tests/reliability/malformedMissingCases.cpp
  tests/reliability/malformedStageCases.cpp
  tests/reliability/malformedMediaCases.cpp
  tests/reliability/fileCheckTest.cpp
  tests/reliability/playerFilesAttackTest.cpp
)
add_executable(komorebi_reliability_tests tests/testSupport.cpp ${RELIABILITY_TESTS})
target_compile_options(komorebi_reliability_tests PRIVATE ${KOMOREBI_FLAGS})
target_include_directories(komorebi_reliability_tests PRIVATE tests)
target_link_libraries(komorebi_reliability_tests PRIVATE komorebi_sim GTest::gtest GTest::gtest_main)
target_compile_definitions(komorebi_reliability_tests PRIVATE KOMOREBI_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# One process for every case: the fixture data is written once per process.
add_test(NAME reliability.malformedData COMMAND komorebi_reliability_tests --gtest_brief=1
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(reliability.malformedData PROPERTIES TIMEOUT 900)

add_test(NAME reliability.signals
  COMMAND ${CMAKE_SOURCE_DIR}/tests/reliability/signalTest.sh $<TARGET_FILE:komorebi> ${CMAKE_SOURCE_DIR})
set_tests_properties(reliability.signals PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)

# komorebi-sim (and the game before its window) against FIFOs, devices, link loops, long paths, sparse files,
# closed pipes and signals; its plans, packs and the player's files.
add_test(NAME reliability.tools
  COMMAND ${CMAKE_SOURCE_DIR}/tests/reliability/toolsTest.sh $<TARGET_FILE:komorebi-sim> ${CMAKE_SOURCE_DIR}
          ${PROJECT_VERSION} $<TARGET_FILE:komorebi>)
set_tests_properties(reliability.tools PROPERTIES TIMEOUT 900)
