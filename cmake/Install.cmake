# Install rules: the game and its generated assets, the server, the desktop entry, icons,
# AppStream metainfo and man pages in their FHS places. The installed game finds its assets
# as ../share/vantro-wheel beside its own program, so the tree can move as a whole.
include(GNUInstallDirs)

set(VANTRO_HOMEPAGE "https://vantrowheel.example/" CACHE STRING "the game's home page, shown by software centres")
set(VANTRO_SCREENSHOTS_URL "${VANTRO_HOMEPAGE}screenshots/${PROJECT_VERSION}" CACHE STRING
    "where the screenshots the build takes are published (software centres fetch them)")
set(VANTRO_PROJECT_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence of the game for its metainfo")
# The release date in the metainfo and man pages: the build's day unless given.
string(TIMESTAMP VANTRO_RELEASE_DATE "%Y-%m-%d" UTC)

set(desktop_src ${CMAKE_SOURCE_DIR}/desktop)
set(desktop_out ${CMAKE_BINARY_DIR}/desktop)
configure_file(${desktop_src}/com.vantro.wheel.metainfo.xml.in ${desktop_out}/${VANTRO_APP_ID}.metainfo.xml @ONLY)
configure_file(${desktop_src}/vantro-wheel.6.in ${desktop_out}/vantro-wheel.6 @ONLY)
configure_file(${desktop_src}/vantro-server.1.in ${desktop_out}/vantro-server.1 @ONLY)

# The screenshots software centres show are taken by the game itself, headless, from a
# fresh player state on a day without a seasonal theme.
if(TARGET vantro-wheel AND TARGET vantro_assets)
  set(shots ${desktop_out}/screenshots)
  add_custom_command(
    OUTPUT ${shots}/home.png ${shots}/game.png ${shots}/stages.png
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:vantro-wheel> -DASSETS=${CMAKE_BINARY_DIR}/assets -DOUT=${shots}
            -DSOURCE=${desktop_src} -P ${desktop_src}/TakeScreenshots.cmake
    DEPENDS vantro-wheel vantro_assets ${desktop_src}/screenshot-stages.txt ${desktop_src}/TakeScreenshots.cmake
    COMMENT "Taking the game's screenshots for its metainfo"
    VERBATIM)
  add_custom_target(vantro_screenshots ALL DEPENDS ${shots}/home.png ${shots}/game.png ${shots}/stages.png)
endif()

if(TARGET vantro-wheel)
  install(TARGETS vantro-wheel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vantro-wheel COMPONENT game
          PATTERN ".generated" EXCLUDE)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/Icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)
  install(FILES ${desktop_src}/vantro-wheel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
  install(FILES ${desktop_out}/${VANTRO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
  install(DIRECTORY ${desktop_out}/screenshots/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vantro-wheel/screenshots COMPONENT game)
  install(FILES ${desktop_out}/vantro-wheel.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
endif()
if(TARGET vantro-server)
  install(TARGETS vantro-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
  install(FILES ${desktop_out}/vantro-server.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT server)
endif()
