# The Debian package a player installs (`cpack` in the build folder): the game under the usual games
# folders, a launcher on the PATH, a desktop entry and the generator's icon. Only the "game"
# component goes in; the library and headers for embedding stay with `cmake --install`.
#   /usr/games/quarlen-fps                   the launcher: starts the game from its data folder
#   /usr/lib/games/quarlen-fps/quarlen-fps   the executable
#   /usr/share/games/quarlen-fps/            images/, sounds/, fonts/
set(QUARLEN_DATA_DESTINATION share/games/quarlen-fps)

install(PROGRAMS packaging/linux/quarlen-fps DESTINATION games COMPONENT game)
install(TARGETS quarlen-fps RUNTIME DESTINATION lib/games/quarlen-fps COMPONENT game)
install(DIRECTORY ${QUARLEN_GAME_DIR}/images ${QUARLEN_GAME_DIR}/sounds
        DESTINATION ${QUARLEN_DATA_DESTINATION} COMPONENT game
        PATTERN icon.png EXCLUDE PATTERN icon.ico EXCLUDE)
# The game font is the one fonts-play installs, linked rather than copied.
set(QUARLEN_PACKAGE_FONT ${CMAKE_BINARY_DIR}/package-font/orbitron_medium.ttf)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package-font)
file(CREATE_LINK ${QUARLEN_FONT_SOURCE} ${QUARLEN_PACKAGE_FONT} SYMBOLIC)
install(FILES ${QUARLEN_PACKAGE_FONT} DESTINATION ${QUARLEN_DATA_DESTINATION}/fonts COMPONENT game)
install(FILES packaging/linux/quarlen-fps.desktop DESTINATION share/applications COMPONENT game)
install(FILES ${QUARLEN_GAME_DIR}/images/icon.png DESTINATION share/icons/hicolor/256x256/apps
        RENAME quarlen-fps.png COMPONENT game)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarlen-fps)
set(CPACK_PACKAGE_VENDOR "Quarlen FPS developers")
set(CPACK_PACKAGE_CONTACT "Quarlen FPS developers <quarlen-fps@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "First-person space-flight shooter")
set(CPACK_DEBIAN_GAME_DESCRIPTION
    "First-person space-flight shooter\n Fly through two layers of stars and a field of tumbling, named asteroids, aim a free\
 crosshair, fire twin lasers, collect energy rings and try not to crash. Keyboard and mouse, with\
 an optional gamepad.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL game)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME quarlen-fps)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The SDL2 runtime packages, the C and C++ runtimes (all from dpkg-shlibdeps) and the font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-play)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
