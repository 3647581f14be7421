# SPDX-License-Identifier: MIT
# Installation (cmake --install), which the Debian package of debian/ uses
# too (packaging/build-deb.sh builds it and runs lintian on it).

set(KOMOREBI_APP_ID io.github.susume_komorebi.Komorebi)
set(KOMOREBI_HOMEPAGE https://github.com/susume-komorebi/komorebi)
# Debian's games policy: the programs in games/, their static data in
# share/games/; desktop entry, metainfo, icons and manual pages stay where
# every desktop looks for them.
set(KOMOREBI_GAMES_DIR games)
set(KOMOREBI_DATA_DIR "${CMAKE_INSTALL_DATADIR}/games/komorebi")
set(KOMOREBI_DATA_ROOT "${CMAKE_INSTALL_FULL_DATADIR}/games/komorebi")
set(KOMOREBI_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/komorebi")
set(KOMOREBI_HEROINE_PICTURE "${CMAKE_SOURCE_DIR}/data/graph/gamaMain/player/stand.png")

# The entry point falls back to the installed data; it is compiled into the
# executable, not the library, so it needs the path itself.
# The data is found from where the program lies, so that an install moved
# to another prefix still finds its own.
file(RELATIVE_PATH KOMOREBI_DATA_FROM_PROGRAM "${CMAKE_INSTALL_PREFIX}/${KOMOREBI_GAMES_DIR}" "${KOMOREBI_DATA_ROOT}")
target_compile_definitions(komorebi PRIVATE KOMOREBI_DATA_FROM_PROGRAM="${KOMOREBI_DATA_FROM_PROGRAM}"
                                            KOMOREBI_VERSION="${PROJECT_VERSION}")
target_compile_definitions(komorebi-edit PRIVATE KOMOREBI_DATA_FROM_PROGRAM="${KOMOREBI_DATA_FROM_PROGRAM}")
# A game or editor run from its build tree uses the data/ of its working
# directory. A packaged one never is, and the build folder's name would only
# make the package differ with the folder it was built in.
option(KOMOREBI_BUILD_TREE_DATA "Let the game run from this build tree read data/ of its working directory" ON)
if(KOMOREBI_BUILD_TREE_DATA)
  target_compile_definitions(komorebi PRIVATE KOMOREBI_BUILD_DIR="${CMAKE_BINARY_DIR}")
  target_compile_definitions(komorebi-edit PRIVATE KOMOREBI_BUILD_DIR="${CMAKE_BINARY_DIR}")
endif()

install(TARGETS komorebi komorebi-edit komorebi-sim RUNTIME DESTINATION ${KOMOREBI_GAMES_DIR})
install(DIRECTORY "${CMAKE_SOURCE_DIR}/data" DESTINATION "${KOMOREBI_DATA_DIR}"
        PATTERN ".*" EXCLUDE)
install(FILES packaging/${KOMOREBI_APP_ID}.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES packaging/${KOMOREBI_APP_ID}.metainfo.xml DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# Manual pages, with the version and the data path filled in. They stay
# uncompressed here; the Debian package compresses them as it does all.
set(KOMOREBI_PACKAGING_DIR "${CMAKE_BINARY_DIR}/packaging")
foreach(page komorebi.6 komorebi-edit.6 komorebi-sim.6)
  configure_file(packaging/${page}.in "${KOMOREBI_PACKAGING_DIR}/${page}" @ONLY)
  install(FILES "${KOMOREBI_PACKAGING_DIR}/${page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
endforeach()
# The game's page in Japanese too, where man finds it for a Japanese locale.
configure_file(packaging/komorebi.ja.6.in "${KOMOREBI_PACKAGING_DIR}/ja/komorebi.6" @ONLY)
install(FILES "${KOMOREBI_PACKAGING_DIR}/ja/komorebi.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/ja/man6")
# The licences beside the game; the Debian package puts the same file there
# itself (debian/not-installed).
install(FILES debian/copyright DESTINATION "${KOMOREBI_DOC_DIR}")

# The icons are squares of the heroine's first standing cell, scaled by whole
# numbers at build time from the game's own picture (packaging/icons.txt), and
# the whole cell as a scalable picture.
add_executable(komorebi-make-icon packaging/makeIcon.cpp)
target_compile_options(komorebi-make-icon PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi-make-icon PRIVATE PkgConfig::SDL2)
set(KOMOREBI_ICON_DIR "${KOMOREBI_PACKAGING_DIR}/icons")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS packaging/icons.txt)
file(STRINGS packaging/icons.txt KOMOREBI_ICON_LINES REGEX "^[0-9]")
set(icons "${KOMOREBI_ICON_DIR}/scalable/${KOMOREBI_APP_ID}.svg")
add_custom_command(OUTPUT "${KOMOREBI_ICON_DIR}/scalable/${KOMOREBI_APP_ID}.svg"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${KOMOREBI_ICON_DIR}/scalable"
  COMMAND komorebi-make-icon --svg "${KOMOREBI_HEROINE_PICTURE}" "${KOMOREBI_ICON_DIR}/scalable/${KOMOREBI_APP_ID}.svg"
  DEPENDS komorebi-make-icon "${KOMOREBI_HEROINE_PICTURE}" VERBATIM)
install(FILES "${KOMOREBI_ICON_DIR}/scalable/${KOMOREBI_APP_ID}.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
foreach(line IN LISTS KOMOREBI_ICON_LINES)
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(GET fields 0 size)
  list(GET fields 1 left)
  list(GET fields 2 top)
  list(GET fields 3 side)
  set(icon "${KOMOREBI_ICON_DIR}/${size}x${size}/${KOMOREBI_APP_ID}.png")
  add_custom_command(OUTPUT "${icon}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${KOMOREBI_ICON_DIR}/${size}x${size}"
    COMMAND komorebi-make-icon "${KOMOREBI_HEROINE_PICTURE}" ${left} ${top} ${side} ${size} "${icon}"
    DEPENDS komorebi-make-icon "${KOMOREBI_HEROINE_PICTURE}" packaging/icons.txt VERBATIM)
  list(APPEND icons "${icon}")
  install(FILES "${icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
add_custom_target(komorebi-icons ALL DEPENDS ${icons})
