# The browser build finds its fonts by file (src/web/BrowserFontLookup.cpp): fontconfig is
# not built for the page, and this stands in for CMake's own module so the shared render
# folder's find_package(Fontconfig) holds.
set(Fontconfig_FOUND TRUE)
if(NOT TARGET Fontconfig::Fontconfig)
  add_library(Fontconfig::Fontconfig INTERFACE IMPORTED GLOBAL)
endif()
