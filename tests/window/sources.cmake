# SPDX-License-Identifier: MIT
# The real game in a window under Xvfb, driven with xdotool and compared with
# komorebi-sim's screenshots (shell scripts; 77 means a tool is missing).
set(windowTestDir ${CMAKE_BINARY_DIR}/window-test)
set(windowScripts ${CMAKE_SOURCE_DIR}/tests/window)

add_test(NAME window.references
  COMMAND bash ${windowScripts}/makeReferences.sh $<TARGET_FILE:komorebi-sim> ${CMAKE_SOURCE_DIR}
          ${windowTestDir}/references)
set_tests_properties(window.references PROPERTIES FIXTURES_SETUP windowReferences)

foreach(mode normal resized fullscreen)
  add_test(NAME window.flow.${mode}
    COMMAND bash ${windowScripts}/gameFlow.sh ${mode} $<TARGET_FILE:komorebi> ${CMAKE_SOURCE_DIR}
            ${windowTestDir}/references ${windowTestDir}/flow-${mode})
  set_tests_properties(window.flow.${mode} PROPERTIES FIXTURES_REQUIRED windowReferences)
endforeach()
add_test(NAME window.closeByWindowManager
  COMMAND bash ${windowScripts}/closeByWindowManager.sh $<TARGET_FILE:komorebi> ${CMAKE_SOURCE_DIR}
          ${windowTestDir}/close)
add_test(NAME window.missingData
  COMMAND bash ${windowScripts}/missingData.sh $<TARGET_FILE:komorebi> ${CMAKE_SOURCE_DIR}
          ${windowTestDir}/missing-data)
add_test(NAME window.comforts
  COMMAND bash ${windowScripts}/comforts.sh $<TARGET_FILE:komorebi> ${CMAKE_SOURCE_DIR} ${windowTestDir}/comforts)
add_test(NAME window.menus
  COMMAND bash ${windowScripts}/menus.sh $<TARGET_FILE:komorebi> ${CMAKE_SOURCE_DIR} ${windowTestDir}/menus)
add_test(NAME window.practiceHint
  COMMAND bash ${windowScripts}/practiceHint.sh $<TARGET_FILE:komorebi> ${CMAKE_SOURCE_DIR} ${windowTestDir}/practice-hint)
add_test(NAME window.installedPackage
  COMMAND bash ${windowScripts}/installedPackage.sh ${CMAKE_BINARY_DIR}/install-test/package
          ${windowTestDir}/references ${windowTestDir}/installed)
set_tests_properties(window.installedPackage PROPERTIES
  FIXTURES_REQUIRED "komorebiDeb;windowReferences")

set_tests_properties(window.references window.flow.normal window.flow.resized window.flow.fullscreen
  window.closeByWindowManager window.missingData window.comforts window.menus window.practiceHint
  window.installedPackage
  PROPERTIES SKIP_RETURN_CODE 77 LABELS window TIMEOUT 300)
# One real game at a time: they run in real time, and a busy machine slows
# their frames.
set_tests_properties(window.flow.normal window.flow.resized window.flow.fullscreen
  window.closeByWindowManager window.missingData window.comforts window.menus window.practiceHint
  window.installedPackage
  PROPERTIES RESOURCE_LOCK komorebiWindow)
add_test(NAME window.editor
  COMMAND bash ${windowScripts}/editorWindow.sh $<TARGET_FILE:komorebi-edit> ${CMAKE_SOURCE_DIR}
          ${windowTestDir}/editor)
set_tests_properties(window.editor PROPERTIES SKIP_RETURN_CODE 77 LABELS window TIMEOUT 300
  RESOURCE_LOCK komorebiWindow)
add_test(NAME window.editorInstalled
  COMMAND bash ${windowScripts}/editorInstalled.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${windowTestDir}/editor-installed)
set_tests_properties(window.editorInstalled PROPERTIES SKIP_RETURN_CODE 77 LABELS window TIMEOUT 300
  RESOURCE_LOCK komorebiWindow)
