# SPDX-License-Identifier: MIT
# Packaging checks (shell scripts run by ctest; 77 means a tool is missing).
add_test(NAME install.metadata
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/validateMetadata.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
          $<TARGET_FILE:komorebi-sim>)
# Builds the packages with dpkg-buildpackage from a copy of the source (minutes
# the first time; ccache makes a rebuild quicker) into install-test/package.
add_test(NAME install.debPackage
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/packageTest.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/install-test)
add_test(NAME install.commandLine
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/commandLine.sh $<TARGET_FILE:komorebi> ${PROJECT_VERSION})
add_test(NAME install.editorCommandLine
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/editorCommandLine.sh $<TARGET_FILE:komorebi-edit> ${PROJECT_VERSION}
          ${CMAKE_SOURCE_DIR})
# The licences: the copyright file against LICENSES/ and the SPDX lines, and
# every source file naming its licence on its first line.
add_test(NAME install.licences COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/licenceTest.sh ${CMAKE_SOURCE_DIR})
add_test(NAME install.spdx COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/spdx.sh --check)
set_tests_properties(install.metadata install.debPackage install.commandLine install.editorCommandLine install.licences install.spdx
  PROPERTIES SKIP_RETURN_CODE 77 LABELS install TIMEOUT 300)
set_tests_properties(install.debPackage PROPERTIES FIXTURES_SETUP komorebiDeb TIMEOUT 1200)

include(tests/window/sources.cmake)
