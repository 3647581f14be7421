# SPDX-License-Identifier: MIT
# Benchmarks (not timed tests): bench/run.sh builds them in Release and runs
# them under Xvfb. ctest runs only benchSmoke, a quick check that each works.
option(KOMOREBI_BENCH "Build the benchmarks" OFF)
if(NOT KOMOREBI_BENCH)
  return()
endif()

add_library(komorebi_bench_support STATIC bench/benchSupport.cpp)
target_compile_options(komorebi_bench_support PRIVATE ${KOMOREBI_FLAGS})
target_compile_definitions(komorebi_bench_support PRIVATE KOMOREBI_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_include_directories(komorebi_bench_support PUBLIC bench)
target_link_libraries(komorebi_bench_support PUBLIC komorebi_core)

add_executable(komorebi-frame-bench bench/frameBench.cpp)
target_compile_options(komorebi-frame-bench PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi-frame-bench PRIVATE komorebi_bench_support)

find_package(benchmark REQUIRED)
add_executable(komorebi-logic-bench bench/logicBench.cpp)
target_compile_options(komorebi-logic-bench PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi-logic-bench PRIVATE komorebi_bench_support benchmark::benchmark)
# Valgrind's client requests (package valgrind) only mark the frames that
# bench/run.sh counts under callgrind; the test setup does not install it, so
# without the header the bench builds without them. Checked on every
# configure, in case valgrind came since.
include(CheckIncludeFileCXX)
unset(KOMOREBI_HAVE_CALLGRIND_H CACHE)
check_include_file_cxx(valgrind/callgrind.h KOMOREBI_HAVE_CALLGRIND_H)
if(KOMOREBI_HAVE_CALLGRIND_H)
  target_compile_definitions(komorebi-logic-bench PRIVATE KOMOREBI_CALLGRIND)
endif()

add_executable(komorebi-startup-bench bench/startupBench.cpp)
target_compile_options(komorebi-startup-bench PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi-startup-bench PRIVATE komorebi_bench_support)

# Plain SDL on purpose: the yardstick for the game's start-up.
add_executable(komorebi-minimal-window bench/minimalWindow.cpp)
target_compile_options(komorebi-minimal-window PRIVATE ${KOMOREBI_FLAGS})
target_include_directories(komorebi-minimal-window PRIVATE bench)
target_link_libraries(komorebi-minimal-window PRIVATE PkgConfig::SDL2)

add_executable(komorebi-memory-bench bench/memoryBench.cpp)
target_compile_options(komorebi-memory-bench PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi-memory-bench PRIVATE komorebi_bench_support)

# A quick run of every bench (not a timed test): they still build and work.
add_test(NAME benchSmoke COMMAND ${CMAKE_SOURCE_DIR}/bench/smoke.sh ${CMAKE_BINARY_DIR})
set_tests_properties(benchSmoke PROPERTIES TIMEOUT 600)

# The rules alone: copying and stepping a stage in play, as the solver does.
add_executable(komorebi-rules-bench bench/rulesBench.cpp)
target_compile_options(komorebi-rules-bench PRIVATE ${KOMOREBI_FLAGS})
target_compile_definitions(komorebi-rules-bench PRIVATE KOMOREBI_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(komorebi-rules-bench PRIVATE komorebi_sim benchmark::benchmark)

# The practice hint's answer time on every shipped stage (figures, not a test).
add_executable(komorebi-hint-bench bench/hintBench.cpp)
target_compile_options(komorebi-hint-bench PRIVATE ${KOMOREBI_FLAGS})
target_compile_definitions(komorebi-hint-bench PRIVATE KOMOREBI_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(komorebi-hint-bench PRIVATE komorebi_sim)
