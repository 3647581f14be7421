# SPDX-License-Identifier: MIT
# The rules' tests: grids built in memory, nothing of the platform linked.
# That this links at all shows the rules need no platform.
set(RULES_TESTS
  tests/game/playerTest.cpp
  tests/game/reactionTest.cpp
  tests/game/objectListsTest.cpp
  tests/game/motionTest.cpp
  tests/game/contactTest.cpp
  tests/game/stageInPlayTest.cpp
  tests/game/signRestartTest.cpp
)
add_executable(komorebi_rules_tests ${RULES_TESTS})
target_compile_options(komorebi_rules_tests PRIVATE ${KOMOREBI_FLAGS})
target_include_directories(komorebi_rules_tests PRIVATE tests/game)
target_link_libraries(komorebi_rules_tests PRIVATE komorebi_rules GTest::gtest GTest::gtest_main)
add_test(NAME rulesTests COMMAND komorebi_rules_tests --gtest_brief=1)
set_tests_properties(rulesTests PROPERTIES TIMEOUT 300)
