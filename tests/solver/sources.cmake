# SPDX-License-Identifier: MIT
# The solver on fixture stages, linked with the rules alone.
add_executable(komorebi_solver_tests tests/solver/solverTest.cpp tests/solver/drillTest.cpp)
target_compile_options(komorebi_solver_tests PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi_solver_tests PRIVATE komorebi_solver GTest::gtest GTest::gtest_main)
add_test(NAME solverTests COMMAND komorebi_solver_tests --gtest_brief=1)
set_tests_properties(solverTests PROPERTIES TIMEOUT 900)
