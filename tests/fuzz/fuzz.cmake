# SPDX-License-Identifier: MIT
# libFuzzer targets over the game's text files, input scripts and replays (clang only):
#   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DKOMOREBI_FUZZ=ON -DKOMOREBI_TESTS=OFF
# scripts/fuzz.sh builds and runs them.
option(KOMOREBI_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(NOT KOMOREBI_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "KOMOREBI_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
endif()

set(FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
# The game itself gets the coverage counters; only the targets get the fuzzer's main.
target_compile_options(komorebi_core PRIVATE -fsanitize=fuzzer-no-link ${FUZZ_SANITIZERS})
target_compile_options(komorebi_rules PRIVATE -fsanitize=fuzzer-no-link ${FUZZ_SANITIZERS})

add_library(komorebi_fuzz_support STATIC tests/fuzz/fuzzSupport.cpp)
target_compile_options(komorebi_fuzz_support PRIVATE ${KOMOREBI_FLAGS} -fsanitize=fuzzer-no-link ${FUZZ_SANITIZERS})
target_compile_definitions(komorebi_fuzz_support PRIVATE KOMOREBI_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_include_directories(komorebi_fuzz_support PUBLIC tests/fuzz)
target_link_libraries(komorebi_fuzz_support PUBLIC komorebi_core)

foreach(name record stage story)
  add_executable(komorebi-fuzz-${name} tests/fuzz/${name}Fuzz.cpp)
  target_compile_options(komorebi-fuzz-${name} PRIVATE ${KOMOREBI_FLAGS} -fsanitize=fuzzer ${FUZZ_SANITIZERS})
  target_link_options(komorebi-fuzz-${name} PRIVATE -fsanitize=fuzzer ${FUZZ_SANITIZERS})
  target_link_libraries(komorebi-fuzz-${name} PRIVATE komorebi_fuzz_support)
endforeach()

# The input script and replay readers live with the simulator.
target_compile_options(komorebi_sim PRIVATE -fsanitize=fuzzer-no-link ${FUZZ_SANITIZERS})
add_executable(komorebi-fuzz-script tests/fuzz/scriptFuzz.cpp)
target_compile_options(komorebi-fuzz-script PRIVATE ${KOMOREBI_FLAGS} -fsanitize=fuzzer ${FUZZ_SANITIZERS})
target_link_options(komorebi-fuzz-script PRIVATE -fsanitize=fuzzer ${FUZZ_SANITIZERS})
target_link_libraries(komorebi-fuzz-script PRIVATE komorebi_sim)
