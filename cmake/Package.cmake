# Debian packages through CPack (`cpack -G DEB` in the build folder): vantro-wheel for the
# game and vantro-server for the server. Library dependencies are read from the programs
# by dpkg-shlibdeps; what is found at run time by name (the fonts) is declared here.
set(CPACK_PACKAGE_NAME vantro-wheel)
set(CPACK_PACKAGE_VENDOR "The Vantro Wheel team")
set(CPACK_PACKAGE_CONTACT "The Vantro Wheel team <${VANTRO_FEEDBACK_EMAIL}>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${VANTRO_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The programs are built with debugging information; the packages carry them without.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME vantro-wheel)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei")
# CPack indents the lines after the first itself.
set(CPACK_COMPONENT_GAME_DESCRIPTION "one-touch arcade game with a turning colour wheel
A wheel of two to five coloured segments turns; a press drops a ball, which must land on
the segment of its own colour. Story stages, free play, gems, themes, music, voices,
eight languages and online leaderboards. Played with the mouse, the keyboard or a gamepad.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME vantro-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION games)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "game server of Vantro Wheel
Player accounts, leaderboards and the version check of Vantro Wheel over HTTP or HTTPS,
on SQLite or PostgreSQL.")

include(CPack)
