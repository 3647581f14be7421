# SPDX-License-Identifier: MIT
# Installation (cmake --install) and the Debian package (cpack -G DEB;
# packaging/build-deb.sh builds the one to ship and runs lintian on it).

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
set(KOMOREBI_ICON_SIZES 32 48 64 128 256)

# The entry point falls back to the installed data; it is compiled into the
# executable, not the library, so it needs the path itself.
# The data is found from where the program lies, so that an install moved
# to another prefix still finds its own.
file(RELATIVE_PATH KOMOREBI_DATA_FROM_PROGRAM "${CMAKE_INSTALL_PREFIX}/${KOMOREBI_GAMES_DIR}" "${KOMOREBI_DATA_ROOT}")
target_compile_definitions(komorebi PRIVATE KOMOREBI_DATA_FROM_PROGRAM="${KOMOREBI_DATA_FROM_PROGRAM}"
                                            KOMOREBI_VERSION="${PROJECT_VERSION}"
                                            KOMOREBI_BUILD_DIR="${CMAKE_BINARY_DIR}")
target_compile_definitions(komorebi-edit PRIVATE KOMOREBI_DATA_FROM_PROGRAM="${KOMOREBI_DATA_FROM_PROGRAM}"
                                                 KOMOREBI_BUILD_DIR="${CMAKE_BINARY_DIR}")

install(TARGETS komorebi komorebi-edit komorebi-sim RUNTIME DESTINATION ${KOMOREBI_GAMES_DIR})
install(DIRECTORY "${CMAKE_SOURCE_DIR}/data" DESTINATION "${KOMOREBI_DATA_DIR}"
        PATTERN ".*" EXCLUDE)
install(FILES packaging/${KOMOREBI_APP_ID}.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES packaging/${KOMOREBI_APP_ID}.metainfo.xml DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES packaging/komorebi.lintian-overrides DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides"
        RENAME komorebi)

# Manual pages (version and data path filled in) and the Debian changelog,
# compressed as Debian expects; the copyright file stays plain.
set(KOMOREBI_PACKAGING_DIR "${CMAKE_BINARY_DIR}/packaging")
find_program(KOMOREBI_GZIP gzip)
set(KOMOREBI_COMPRESSED)
function(komorebi_install_compressed source destination)
  get_filename_component(name "${source}" NAME)
  if(KOMOREBI_GZIP)
    add_custom_command(OUTPUT "${source}.gz"
      COMMAND "${KOMOREBI_GZIP}" -9nkf "${source}"
      DEPENDS "${source}" VERBATIM)
    set(KOMOREBI_COMPRESSED ${KOMOREBI_COMPRESSED} "${source}.gz" PARENT_SCOPE)
    install(FILES "${source}.gz" DESTINATION "${destination}")
  else()
    install(FILES "${source}" DESTINATION "${destination}")
  endif()
endfunction()
foreach(page komorebi.6 komorebi-edit.6 komorebi-sim.6)
  configure_file(packaging/${page}.in "${KOMOREBI_PACKAGING_DIR}/${page}" @ONLY)
  komorebi_install_compressed("${KOMOREBI_PACKAGING_DIR}/${page}" "${CMAKE_INSTALL_MANDIR}/man6")
endforeach()
# The game's page in Japanese too, where man finds it for a Japanese locale.
configure_file(packaging/komorebi.ja.6.in "${KOMOREBI_PACKAGING_DIR}/ja/komorebi.6" @ONLY)
komorebi_install_compressed("${KOMOREBI_PACKAGING_DIR}/ja/komorebi.6" "${CMAKE_INSTALL_MANDIR}/ja/man6")
# A native package: its changelog is changelog.gz, not changelog.Debian.gz.
configure_file(packaging/debian/changelog "${KOMOREBI_PACKAGING_DIR}/doc/changelog" COPYONLY)
komorebi_install_compressed("${KOMOREBI_PACKAGING_DIR}/doc/changelog" "${KOMOREBI_DOC_DIR}")
add_custom_target(komorebi-compressed ALL DEPENDS ${KOMOREBI_COMPRESSED})
install(FILES packaging/debian/copyright DESTINATION "${KOMOREBI_DOC_DIR}")

# The icon is the heroine's first standing cell, scaled up with nearest
# neighbour at build time from the game's own picture.
add_executable(komorebi-make-icon packaging/makeIcon.cpp)
target_compile_options(komorebi-make-icon PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi-make-icon PRIVATE PkgConfig::SDL2)
if(EXISTS "${KOMOREBI_HEROINE_PICTURE}")
  set(icons)
  foreach(size IN LISTS KOMOREBI_ICON_SIZES)
    set(icon "${KOMOREBI_PACKAGING_DIR}/icons/${size}x${size}/${KOMOREBI_APP_ID}.png")
    add_custom_command(OUTPUT "${icon}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${KOMOREBI_PACKAGING_DIR}/icons/${size}x${size}"
      COMMAND komorebi-make-icon "${KOMOREBI_HEROINE_PICTURE}" ${size} "${icon}"
      DEPENDS komorebi-make-icon "${KOMOREBI_HEROINE_PICTURE}" VERBATIM)
    list(APPEND icons "${icon}")
    install(FILES "${icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
  endforeach()
  add_custom_target(komorebi-icons ALL DEPENDS ${icons})
else()
  message(WARNING "${KOMOREBI_HEROINE_PICTURE} is missing: no icons are built or installed")
endif()

# Debian package. It installs under the same prefix the game was built for
# (packaging/build-deb.sh configures /usr, the only prefix for a package meant
# for others).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME komorebi)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Komorebi team")
set(CPACK_PACKAGE_CONTACT "The Komorebi team <komorebi@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling puzzle game: lead a girl through the forest")
set(CPACK_PACKAGE_DESCRIPTION "Susume! Komorebi (すすめ！コモレビ) is a small 2D puzzle game. In each of nine
forest stages a girl walks to the right by herself; drop square blocks and
ramps with the mouse so that she climbs walls, crosses gaps and avoids rocks,
meteors and traps until she walks out of the stage.
.
The package also holds komorebi-sim, which runs the game without a window
for stage designers: it draws a whole stage as one picture, checks the data
folder, records and verifies solutions; and komorebi-edit, the stage editor,
which paints a stage, plays it from any column and saves it in the game's
own files.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KOMOREBI_HOMEPAGE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
# Control files 0644 (md5sums) and directories 0755 whatever the umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# dpkg-shlibdeps names the libraries the game links with their minimum
# versions (SDL2 and its image, mixer and ttf parts, fontconfig, the C and C++
# runtimes); without it they are listed by hand. The font is read at run time.
find_program(KOMOREBI_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KOMOREBI_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-vlgothic")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libsdl2-2.0-0, libsdl2-image-2.0-0, libsdl2-mixer-2.0-0, libsdl2-ttf-2.0-0, libfontconfig1, libpng16-16, fonts-vlgothic")
endif()
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
include(CPack)
