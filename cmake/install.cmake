# Installation (cmake --install) and the Debian package (cpack -G DEB).

set(KOMOREBI_APP_ID io.github.susume_komorebi.Komorebi)
set(KOMOREBI_DATA_ROOT "${CMAKE_INSTALL_FULL_DATADIR}/komorebi")
set(KOMOREBI_HEROINE_PICTURE "${CMAKE_SOURCE_DIR}/data/graph/gamaMain/player/stand.png")
set(KOMOREBI_ICON_SIZES 32 48 64 128 256)

# The entry point falls back to the installed data; it is compiled into the
# executable, not the library, so it needs the path itself.
target_compile_definitions(komorebi PRIVATE KOMOREBI_INSTALLED_DATA="${KOMOREBI_DATA_ROOT}")

install(TARGETS komorebi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${CMAKE_SOURCE_DIR}/data" DESTINATION "${CMAKE_INSTALL_DATADIR}/komorebi"
        PATTERN ".*" EXCLUDE)
install(FILES packaging/${KOMOREBI_APP_ID}.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES packaging/${KOMOREBI_APP_ID}.metainfo.xml DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# Manual page, compressed as Debian expects.
set(KOMOREBI_PACKAGING_DIR "${CMAKE_BINARY_DIR}/packaging")
configure_file(packaging/komorebi.6.in "${KOMOREBI_PACKAGING_DIR}/komorebi.6" @ONLY)
find_program(KOMOREBI_GZIP gzip)
if(KOMOREBI_GZIP)
  add_custom_command(OUTPUT "${KOMOREBI_PACKAGING_DIR}/komorebi.6.gz"
    COMMAND "${KOMOREBI_GZIP}" -9nkf "${KOMOREBI_PACKAGING_DIR}/komorebi.6"
    DEPENDS "${KOMOREBI_PACKAGING_DIR}/komorebi.6" VERBATIM)
  add_custom_target(komorebi-manual ALL DEPENDS "${KOMOREBI_PACKAGING_DIR}/komorebi.6.gz")
  install(FILES "${KOMOREBI_PACKAGING_DIR}/komorebi.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
else()
  install(FILES "${KOMOREBI_PACKAGING_DIR}/komorebi.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
endif()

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

# Debian package. It installs under the same prefix the executable was built
# for (configure with -DCMAKE_INSTALL_PREFIX=/usr for a distribution package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME komorebi)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Komorebi team")
set(CPACK_PACKAGE_CONTACT "The Komorebi team <komorebi@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling puzzle game: lead a girl through the forest")
set(CPACK_PACKAGE_DESCRIPTION "Susume! Komorebi (すすめ！コモレビ) is a small 2D puzzle game. In each of nine
forest stages a girl walks to the right by herself; drop square blocks and
ramps with the mouse so that she climbs walls, crosses gaps and avoids rocks,
meteors and traps until she walks out of the stage.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
# dpkg-shlibdeps names the libraries the game links with their minimum
# versions (SDL2 and its image, mixer and ttf parts, fontconfig, the C and C++
# runtimes); without it they are listed by hand. The font is read at run time.
find_program(KOMOREBI_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KOMOREBI_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-vlgothic")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libsdl2-2.0-0, libsdl2-image-2.0-0, libsdl2-mixer-2.0-0, libsdl2-ttf-2.0-0, libfontconfig1, fonts-vlgothic")
endif()
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
include(CPack)
