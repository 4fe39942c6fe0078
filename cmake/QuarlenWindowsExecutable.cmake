# The Windows executable: a GUI program with the generator's icon, a version resource and an
# application manifest linked in as resources. A cross-build runs no generator: it names the
# native build's icon (QUARLEN_WINDOWS_ICON).
set(QUARLEN_WINDOWS_ICON ${QUARLEN_GAME_DIR}/images/icon.ico
    CACHE FILEPATH "The .ico the Windows executable carries")
if(CMAKE_CROSSCOMPILING AND NOT EXISTS ${QUARLEN_WINDOWS_ICON})
  message(FATAL_ERROR "No icon at ${QUARLEN_WINDOWS_ICON}: build the native tree's assets first")
endif()

enable_language(RC)
# A manifest's assembly version has four parts.
set(QUARLEN_WINDOWS_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
set(QUARLEN_WINDOWS_MANIFEST ${CMAKE_BINARY_DIR}/quarlen-fps.manifest)
configure_file(packaging/windows/quarlen-fps.manifest.in ${QUARLEN_WINDOWS_MANIFEST} @ONLY)
set(QUARLEN_RESOURCE_SCRIPT ${CMAKE_BINARY_DIR}/quarlen-fps.rc)
configure_file(packaging/windows/quarlen-fps.rc.in ${QUARLEN_RESOURCE_SCRIPT} @ONLY)
set_source_files_properties(${QUARLEN_RESOURCE_SCRIPT} PROPERTIES OBJECT_DEPENDS
                            "${QUARLEN_WINDOWS_ICON};${QUARLEN_WINDOWS_MANIFEST}")
target_sources(quarlen-fps PRIVATE ${QUARLEN_RESOURCE_SCRIPT})
set_target_properties(quarlen-fps PROPERTIES WIN32_EXECUTABLE ON)
if(TARGET quarlen_assets)
  add_dependencies(quarlen-fps quarlen_assets)
endif()
