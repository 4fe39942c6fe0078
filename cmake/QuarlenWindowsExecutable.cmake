# The Windows executable: a GUI program with the generator's icon linked in as a resource. A
# cross-build runs no generator: it names the native build's icon (QUARLEN_WINDOWS_ICON).
set(QUARLEN_WINDOWS_ICON ${QUARLEN_GAME_DIR}/images/icon.ico
    CACHE FILEPATH "The .ico the Windows executable carries")
if(CMAKE_CROSSCOMPILING AND NOT EXISTS ${QUARLEN_WINDOWS_ICON})
  message(FATAL_ERROR "No icon at ${QUARLEN_WINDOWS_ICON}: build the native tree's assets first")
endif()

enable_language(RC)
set(QUARLEN_ICON_RESOURCE ${CMAKE_BINARY_DIR}/quarlen-fps.rc)
configure_file(packaging/windows/quarlen-fps.rc.in ${QUARLEN_ICON_RESOURCE} @ONLY)
set_source_files_properties(${QUARLEN_ICON_RESOURCE} PROPERTIES OBJECT_DEPENDS
                                                                ${QUARLEN_WINDOWS_ICON})
target_sources(quarlen-fps PRIVATE ${QUARLEN_ICON_RESOURCE})
set_target_properties(quarlen-fps PROPERTIES WIN32_EXECUTABLE ON)
if(TARGET assets)
  add_dependencies(quarlen-fps assets)
endif()
