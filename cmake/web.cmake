# SPDX-License-Identifier: MIT
# The browser build (emcmake; scripts/web.sh runs it). SDL2 and the libraries below it come
# from KOMOREBI_WEB_PREFIX, built from Debian's sources by scripts/web.sh.
set(KOMOREBI_WEB_PREFIX "" CACHE PATH "Folder holding the browser builds of SDL2 and its libraries")
# scripts/web.sh passes the part of data/ the first frame needs; the page fetches the rest later.
set(KOMOREBI_WEB_DATA "${CMAKE_SOURCE_DIR}/data" CACHE PATH "The data/ folder packed with the game")
if(NOT KOMOREBI_WEB_PREFIX)
  message(FATAL_ERROR "KOMOREBI_WEB_PREFIX is not set: build the browser edition with scripts/web.sh")
endif()

include(src/app/sources.cmake)
include(src/platform/sources.cmake)
include(src/resource/sources.cmake)
include(src/scene/sources.cmake)
include(src/play/sources.cmake)
include(src/framework/sources.cmake)
include(src/view/sources.cmake)
include(src/game/sources.cmake)
include(src/solver/sources.cmake)

# The editor stays on the desktop.
list(FILTER APP_SOURCES EXCLUDE REGEX "/editor[A-Za-z]*\\.cpp$")
# fontconfig and the XDG folders have the page's own stand-ins.
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/(fontLookup|userDirectory)\\.cpp$")
list(APPEND PLATFORM_SOURCES
  src/platform/web/webFontLookup.cpp
  src/platform/web/webUserDirectory.cpp
  src/platform/web/webStorage.cpp
  src/platform/web/webPage.cpp
  src/platform/web/webPlatform.cpp
  src/platform/web/replayPlatform.cpp)

# The game reports its errors by exceptions; emcc turns them off unless asked.
add_compile_options(-fexceptions)
# EM_ASM blocks name $0, $1...
list(APPEND KOMOREBI_FLAGS -Wno-dollar-in-identifier-extension)
add_link_options(-fexceptions)

add_library(komorebi_web_sdl INTERFACE)
target_include_directories(komorebi_web_sdl INTERFACE
  ${KOMOREBI_WEB_PREFIX}/include/SDL2 ${KOMOREBI_WEB_PREFIX}/include)
target_link_libraries(komorebi_web_sdl INTERFACE
  ${KOMOREBI_WEB_PREFIX}/lib/libSDL2_ttf.a ${KOMOREBI_WEB_PREFIX}/lib/libfreetype.a
  ${KOMOREBI_WEB_PREFIX}/lib/libSDL2_image.a ${KOMOREBI_WEB_PREFIX}/lib/libSDL2_mixer.a
  ${KOMOREBI_WEB_PREFIX}/lib/libSDL2.a ${KOMOREBI_WEB_PREFIX}/lib/libpng.a ${KOMOREBI_WEB_PREFIX}/lib/libz.a)

add_library(komorebi_rules STATIC ${GAME_SOURCES} src/resource/pictureList.cpp)
target_include_directories(komorebi_rules PUBLIC src)
target_compile_options(komorebi_rules PRIVATE ${KOMOREBI_FLAGS})

# Practice's hint asks the solver; without threads in the page it searches within its frame.
add_library(komorebi_solver STATIC ${SOLVER_SOURCES})
target_include_directories(komorebi_solver PUBLIC src)
target_compile_options(komorebi_solver PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi_solver PUBLIC komorebi_rules)

# The editor stays on the desktop.
add_library(komorebi_core STATIC
  ${APP_SOURCES} ${PLATFORM_SOURCES} ${RESOURCE_SOURCES} ${SCENE_SOURCES} ${PLAY_SOURCES} ${FRAMEWORK_SOURCES}
  ${VIEW_SOURCES})
target_include_directories(komorebi_core PUBLIC src)
target_compile_options(komorebi_core PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi_core PUBLIC komorebi_rules komorebi_solver komorebi_web_sdl)

add_executable(komorebi src/app/webMain.cpp)
set_property(TARGET komorebi APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/webLibrary.js)
set_target_properties(komorebi PROPERTIES SUFFIX ".js")
target_compile_options(komorebi PRIVATE ${KOMOREBI_FLAGS})
target_link_libraries(komorebi PRIVATE komorebi_core)
# Asyncify keeps the desktop's frame loop as it is: the waits between frames hand the turn
# to the browser. The data the first frame needs is packed beside the page and fetched before
# the game starts.
target_link_options(komorebi PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM -lidbfs.js -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\",\"addRunDependency\",\"removeRunDependency\",\"callMain\"]"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/platform/web/webLibrary.js"
  "SHELL:--preload-file ${KOMOREBI_WEB_DATA}@/game/data"
  "SHELL:--preload-file ${KOMOREBI_WEB_FONT}@/font/VL-Gothic-Regular.ttf"
  "SHELL:--exclude-file */.*")
