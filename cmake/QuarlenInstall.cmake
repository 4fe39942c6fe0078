# `cmake --install` puts the library, the public headers, the game data and a CMake package in
# place, so that a host program can find_package(Quarlen) and call run_travel. All of it is the
# "library" component (`cmake --install <build> --component library`); the game's own files are
# the "game" component (QuarlenPackage.cmake).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QUARLEN_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quarlen)

install(TARGETS quarlen_library EXPORT QuarlenTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library)
install(DIRECTORY include/quarlen ${QUARLEN_GENERATED_INCLUDE}/quarlen
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT library)
# The game's icons are the game's, not the flight's.
install(DIRECTORY ${QUARLEN_GAME_DIR}/images ${QUARLEN_GAME_DIR}/sounds ${QUARLEN_GAME_DIR}/fonts
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quarlen COMPONENT library
        PATTERN icon.png EXCLUDE PATTERN icon.ico EXCLUDE)
install(EXPORT QuarlenTargets NAMESPACE Quarlen:: DESTINATION ${QUARLEN_PACKAGE_DIR}
        COMPONENT library)

configure_package_config_file(cmake/QuarlenConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuarlenConfig.cmake
  INSTALL_DESTINATION ${QUARLEN_PACKAGE_DIR}
  PATH_VARS CMAKE_INSTALL_DATADIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuarlenConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuarlenConfig.cmake
              ${PROJECT_BINARY_DIR}/QuarlenConfigVersion.cmake
        DESTINATION ${QUARLEN_PACKAGE_DIR} COMPONENT library)
