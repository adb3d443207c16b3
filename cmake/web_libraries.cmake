# The browser build (emscripten, scripts/web.sh): the libraries come from the cache that
# scripts/web/build-libraries.sh fills from Debian's source packages, never from emscripten's
# downloaded ports. PARKING_WEB_PREFIX is that cache's install folder.
if(NOT PARKING_WEB_PREFIX)
  message(FATAL_ERROR "PARKING_WEB_PREFIX is not set: build through scripts/web.sh")
endif()
list(APPEND CMAKE_PREFIX_PATH ${PARKING_WEB_PREFIX})
list(APPEND CMAKE_FIND_ROOT_PATH ${PARKING_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${PARKING_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Header-only libraries: Debian's headers, seen through links in the cache (the system's include
# folder itself would bring glibc's headers in).
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${PARKING_WEB_PREFIX}/include)
set(RAPIDJSON_INCLUDE_DIRS ${PARKING_WEB_PREFIX}/include)
set(nlohmann_json_FOUND TRUE)
set(RapidJSON_FOUND TRUE)

# Emscripten's own OpenAL on Web Audio, and the font at the path the page's files put it.
# (emscripten's FindOpenAL names the folder above AL/, the sound code includes <al.h>).
include_directories(SYSTEM ${EMSCRIPTEN_SYSROOT}/include/AL)
set(PARKING_FONT_FILE "/fonts/DejaVuSans.ttf" CACHE FILEPATH "")
# The folders the page's files are laid out in (app/web/CMakeLists.txt packs them).
set(PARKING_WEB_ASSET_SOURCE ${CMAKE_SOURCE_DIR}/assets)
set(PARKING_WEB_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(PARKING_ASSET_DIR "/assets")
set(PARKING_GENERATED_ASSET_DIR "/generated_assets")
set(PARKING_TESTS OFF)
set(PARKING_BENCH OFF)
# The code throws and catches (JSON, the runner's refusals): WebAssembly's own exceptions.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The SDL libraries are built static only; the game's CMake files name the plain targets.
# Emscripten's own sysroot has a config file for its downloaded SDL2 port: the cache's win.
set(SDL2_DIR ${PARKING_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "" FORCE)
set(SDL2_image_DIR ${PARKING_WEB_PREFIX}/lib/cmake/SDL2_image CACHE PATH "" FORCE)
set(box2d_DIR ${PARKING_WEB_PREFIX}/lib/cmake/box2d CACHE PATH "" FORCE)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
foreach(target SDL2::SDL2-static SDL2::SDL2main SDL2_image::SDL2_image-static)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES IMPORTED_GLOBAL TRUE)
  endif()
endforeach()
add_library(SDL2_image::SDL2_image INTERFACE IMPORTED GLOBAL)
set_target_properties(SDL2_image::SDL2_image PROPERTIES
  INTERFACE_LINK_LIBRARIES SDL2_image::SDL2_image-static)

# C++20 headers the emscripten release's library lacks (see the folder's files).
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web_include)
# The warnings set for GCC that clang does not know.
add_compile_options(-Wno-unknown-warning-option)
