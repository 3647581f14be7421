# Packaging checks (shell scripts run by ctest; 77 means a tool is missing).
add_test(NAME install.metadata
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/validateMetadata.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
add_test(NAME install.debPackage
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/packageTest.sh ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}
          ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/install-test/package)
set_tests_properties(install.metadata install.debPackage PROPERTIES SKIP_RETURN_CODE 77 LABELS install TIMEOUT 300)
set_tests_properties(install.debPackage PROPERTIES FIXTURES_SETUP komorebiDeb)

include(tests/window/sources.cmake)
