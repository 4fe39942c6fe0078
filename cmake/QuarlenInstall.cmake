# `cmake --install` puts the library, the public headers, the game data and a CMake package in
# place, so that a host program can find_package(Quarlen) and call run_travel.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS quarlen quarlen_flight quarlen_hud quarlen_input quarlen_scene quarlen_sound
                quarlen_platform quarlen_core EXPORT QuarlenTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS quarlen-fps RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY include/quarlen DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${QUARLEN_GAME_DIR}/images ${QUARLEN_GAME_DIR}/sounds ${QUARLEN_GAME_DIR}/fonts
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quarlen)
install(EXPORT QuarlenTargets NAMESPACE Quarlen::
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Quarlen)

configure_package_config_file(cmake/QuarlenConfig.cmake.in
  ${CMAKE_BINARY_DIR}/QuarlenConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Quarlen)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/QuarlenConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/QuarlenConfig.cmake ${CMAKE_BINARY_DIR}/QuarlenConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Quarlen)
