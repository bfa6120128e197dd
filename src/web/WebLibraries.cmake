# The browser build's libraries: the static archives scripts/build-web-deps makes, linked by
# path under the names the native finds give. Linking them as -lSDL2_image would make
# emscripten look for its own downloadable "ports", which Debian's emscripten does not have.
set(VANTRO_WEB_DEPS "${CMAKE_BINARY_DIR}/../deps" CACHE PATH "prefix of the libraries built for the browser")
get_filename_component(VANTRO_WEB_DEPS "${VANTRO_WEB_DEPS}" ABSOLUTE)
if(NOT EXISTS "${VANTRO_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${VANTRO_WEB_DEPS}: run scripts/build-web-deps first (make web does)")
endif()

function(vantro_web_library target archive)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${VANTRO_WEB_DEPS}/lib/${archive}"
    INTERFACE_INCLUDE_DIRECTORIES "${VANTRO_WEB_DEPS}/include;${VANTRO_WEB_DEPS}/include/SDL2")
  if(ARGN)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
  endif()
endfunction()

vantro_web_library(SDL2::SDL2 libSDL2.a)
vantro_web_library(vantro_web_freetype libfreetype.a)
vantro_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
vantro_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 vantro_web_freetype)
vantro_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2)
vantro_web_library(box2d::box2d libbox2d.a)
vantro_web_library(SQLite::SQLite3 libsqlite3.a)
vantro_web_library(vantro_web_sodium libsodium.a)
vantro_web_library(PkgConfig::UTF8PROC libutf8proc.a)
set_property(TARGET PkgConfig::UTF8PROC APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS UTF8PROC_STATIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${VANTRO_WEB_DEPS}/include")
# Libraries the page does without: fetch stands in for libcurl, fonts are found by file.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_SOURCE_DIR}/src/web/cmake)
# The page has one thread.
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# No FFmpeg: the page plays no house clip (src/web/NoVideoDecoder.cpp).
add_library(PkgConfig::FFMPEG INTERFACE IMPORTED GLOBAL)

# Exceptions on, so the game's catch blocks work; <coroutine> from src/web/compat.
target_compile_options(vantro_options INTERFACE -fexceptions -Wno-deprecated-experimental-coroutine)
target_link_options(vantro_options INTERFACE -fexceptions)
target_include_directories(vantro_options SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/src/web/compat)
