# SPDX-License-Identifier: MIT
include(tests/platform/sources.cmake)
include(tests/resource/sources.cmake)
include(tests/game/sources.cmake)
include(tests/view/sources.cmake)
include(tests/play/sources.cmake)
include(tests/scene/sources.cmake)
include(tests/editor/sources.cmake)
include(tests/app/sources.cmake)
include(tests/content/sources.cmake)
include(tests/sim/sources.cmake)

add_executable(komorebi_tests tests/testSupport.cpp tests/playWorld.cpp
  ${PLATFORM_TESTS} ${RESOURCE_TESTS} ${VIEW_TESTS} ${PLAY_TESTS} ${SCENE_TESTS} ${EDITOR_TESTS} ${APP_TESTS}
  ${CONTENT_TESTS} ${SIM_TESTS})
target_compile_options(komorebi_tests PRIVATE ${KOMOREBI_FLAGS})
target_include_directories(komorebi_tests PRIVATE tests)
target_link_libraries(komorebi_tests PRIVATE komorebi_sim GTest::gtest GTest::gtest_main)
# Two processes, the fixture data written once in each: the suites that take
# seconds apiece (the editor's solver, the data check over every broken
# folder, the renderer's full frames) run apart from the inner loop.
set(SLOW_UNIT_SUITES "editorTest.*:cases/dataCheckBroken.*:renderCoreTest.*")
add_test(NAME unitTests COMMAND komorebi_tests --gtest_brief=1 --gtest_filter=-${SLOW_UNIT_SUITES}
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
add_test(NAME unitTests.slow COMMAND komorebi_tests --gtest_brief=1 --gtest_filter=${SLOW_UNIT_SUITES}
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(unitTests unitTests.slow PROPERTIES TIMEOUT 1800)
target_compile_definitions(komorebi_tests PRIVATE KOMOREBI_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
include(tests/reliability/sources.cmake)
include(tests/install/sources.cmake)

# The shipped data and the replays, checked with the stage designer's tools.
add_test(NAME dataCheck COMMAND komorebi-sim check --root ${CMAKE_SOURCE_DIR})
add_test(NAME replaysVerify COMMAND komorebi-sim verify ${CMAKE_SOURCE_DIR}/replays --root ${CMAKE_SOURCE_DIR})
add_test(NAME contentReproducible COMMAND ${CMAKE_SOURCE_DIR}/tools/content/check_reproducible.sh
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(replaysVerify PROPERTIES TIMEOUT 1200)
add_test(NAME replaysVerifyBonus COMMAND komorebi-sim verify ${CMAKE_SOURCE_DIR}/replays/bonus --pack bonus --root ${CMAKE_SOURCE_DIR})
set_tests_properties(replaysVerifyBonus PROPERTIES TIMEOUT 1200)
# Stones, traps, switches, rocks and meteors at least 3:1 against what stands
# behind them, in both forests (about a minute and a half).
add_test(NAME contrast COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/contrast/measure_contrast.py
         $<TARGET_FILE:komorebi-sim> --root ${CMAKE_SOURCE_DIR} --limit 3)
set_tests_properties(contrast PROPERTIES TIMEOUT 600)
include(tests/solver/sources.cmake)

# No include in src/ runs upward across the floors, leaves src/, or reaches SDL outside the platform.
add_test(NAME layers COMMAND ${CMAKE_SOURCE_DIR}/scripts/check_layers.sh ${CMAKE_SOURCE_DIR})
