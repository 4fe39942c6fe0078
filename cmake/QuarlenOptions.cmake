# Warnings, standard, include paths, feature switches and sanitizers for every target.
function(quarlen_target_options target)
  # Private: the game's C++20 stays off the compile lines of the hosts that link the library.
  target_compile_features(${target} PRIVATE cxx_std_20)
  # C++ only: the Windows executable also compiles a resource script, whose compiler takes none.
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Wpedantic;-Werror>")
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>)
  # Every target of the game gets the switches itself; none reaches a host.
  target_compile_definitions(${target} PRIVATE
    QUARLEN_ENABLE_PLANET=$<BOOL:${QUARLEN_ENABLE_PLANET}>
    QUARLEN_ENABLE_ARRIVAL_SEQUENCE=$<BOOL:${QUARLEN_ENABLE_ARRIVAL_SEQUENCE}>)
  # 64-bit Windows keeps the stack aligned to 16 bytes only, and GCC cannot align it further there:
  # a 32- or 64-byte vector it spills with an aligned move would fault. The assembler writes every
  # aligned vector move as an unaligned one (same speed on aligned data), so the AVX2 and AVX-512
  # paths are safe whatever the compiler spills.
  if(MINGW)
    target_compile_options(${target} PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:-Wa,-muse-unaligned-vector-move>")
  endif()
  if(QUARLEN_PORTABLE_PIXELS)
    target_compile_definitions(${target} PRIVATE QUARLEN_PORTABLE_PIXELS=1)
  endif()
  if(QUARLEN_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer
                                            -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()
