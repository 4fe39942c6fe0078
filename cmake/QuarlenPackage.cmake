# The Debian package a player installs (tools/package.sh builds it with CPack from a tree of its
# own, compiled with dpkg-buildflags' hardening flags): the game under the usual games folders, a
# launcher on the PATH, a desktop entry, the generator's icons, a manual page, AppStream metadata,
# the copyright file and the Debian changelog. Only the "game" component goes in; the library and
# headers for embedding stay with `cmake --install`.
#   /usr/games/quarlen-fps                   the launcher: starts the game from its data folder
#   /usr/lib/games/quarlen-fps/quarlen-fps   the executable
#   /usr/share/games/quarlen-fps/            images/, sounds/, fonts/ (a link into fonts-play)
set(QUARLEN_DATA_DESTINATION share/games/quarlen-fps)
set(QUARLEN_DOC_DESTINATION share/doc/quarlen-fps)
set(QUARLEN_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging/linux)
set(QUARLEN_METAINFO io.github.quarlen_fps.quarlen_fps.metainfo.xml)

install(PROGRAMS ${QUARLEN_PACKAGING_DIR}/quarlen-fps DESTINATION games COMPONENT game)
install(TARGETS quarlen-fps RUNTIME DESTINATION lib/games/quarlen-fps COMPONENT game)
# A stripped executable also loses the compilers' version notes, as Debian's own packages do.
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/games/quarlen-fps/quarlen-fps\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT game)
endif()
install(DIRECTORY ${QUARLEN_GAME_DIR}/images ${QUARLEN_GAME_DIR}/sounds
        DESTINATION ${QUARLEN_DATA_DESTINATION} COMPONENT game
        PATTERN icon.png EXCLUDE PATTERN icon.ico EXCLUDE)

# The game font is the one fonts-play installs, linked by a relative path as Debian wants, so
# that the link also holds in a package unpacked anywhere.
set(QUARLEN_PACKAGE_FONT_DIR ${CMAKE_BINARY_DIR}/package-font)
file(RELATIVE_PATH QUARLEN_FONT_LINK /usr/${QUARLEN_DATA_DESTINATION}/fonts ${QUARLEN_FONT_SOURCE})
file(MAKE_DIRECTORY ${QUARLEN_PACKAGE_FONT_DIR})
file(REMOVE ${QUARLEN_PACKAGE_FONT_DIR}/orbitron_medium.ttf)
file(CREATE_LINK ${QUARLEN_FONT_LINK} ${QUARLEN_PACKAGE_FONT_DIR}/orbitron_medium.ttf SYMBOLIC)
install(FILES ${QUARLEN_PACKAGE_FONT_DIR}/orbitron_medium.ttf
        DESTINATION ${QUARLEN_DATA_DESTINATION}/fonts COMPONENT game)

install(FILES ${QUARLEN_PACKAGING_DIR}/quarlen-fps.desktop DESTINATION share/applications
        COMPONENT game)
install(FILES ${QUARLEN_PACKAGING_DIR}/${QUARLEN_METAINFO} DESTINATION share/metainfo
        COMPONENT game)
# The generator writes the icons in the hicolor theme's own layout (<N>x<N>/apps/quarlen-fps.png).
install(DIRECTORY ${QUARLEN_GAME_DIR}/icons/ DESTINATION share/icons/hicolor COMPONENT game)
install(FILES ${QUARLEN_PACKAGING_DIR}/copyright DESTINATION ${QUARLEN_DOC_DESTINATION}
        COMPONENT game)
install(FILES ${QUARLEN_PACKAGING_DIR}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME quarlen-fps COMPONENT game)

# The manual page and the changelog, compressed as Debian wants: best compression, and neither
# name nor time stored, so that two builds give the same bytes.
find_program(QUARLEN_GZIP gzip REQUIRED)
set(QUARLEN_PACKAGE_DOCS ${CMAKE_BINARY_DIR}/package-docs)
function(quarlen_gzipped source name)
  add_custom_command(
    OUTPUT ${QUARLEN_PACKAGE_DOCS}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUARLEN_PACKAGE_DOCS}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${QUARLEN_PACKAGE_DOCS}/${name}
    COMMAND ${QUARLEN_GZIP} -9nf ${QUARLEN_PACKAGE_DOCS}/${name}
    DEPENDS ${source}
    COMMENT "Compressing ${name}")
endfunction()
quarlen_gzipped(${QUARLEN_PACKAGING_DIR}/quarlen-fps.6 quarlen-fps.6)
quarlen_gzipped(${QUARLEN_PACKAGING_DIR}/changelog changelog.Debian)
add_custom_target(package_docs ALL DEPENDS ${QUARLEN_PACKAGE_DOCS}/quarlen-fps.6.gz
                                           ${QUARLEN_PACKAGE_DOCS}/changelog.Debian.gz)
install(FILES ${QUARLEN_PACKAGE_DOCS}/quarlen-fps.6.gz DESTINATION share/man/man6 COMPONENT game)
install(FILES ${QUARLEN_PACKAGE_DOCS}/changelog.Debian.gz DESTINATION ${QUARLEN_DOC_DESTINATION}
        COMPONENT game)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarlen-fps)
set(CPACK_PACKAGE_VENDOR "The Quarlen FPS developers")
set(CPACK_PACKAGE_CONTACT "Quarlen FPS developers <quarlen-fps@users.noreply.github.com>")
# The package's own revision, as in packaging/linux/changelog.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# The synopsis; CPack puts it before the body as the description's first line.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person space-flight shooter")
string(CONCAT CPACK_DEBIAN_GAME_DESCRIPTION
       "From a cockpit, fly through two layers of stars and a field of tumbling,\n"
       "named asteroids, aim a free crosshair, fire twin lasers, collect energy\n"
       "rings and try not to crash. Keyboard and mouse, with an optional gamepad;\n"
       "the on-screen texts are in Italian.")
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
