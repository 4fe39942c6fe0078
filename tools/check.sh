#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit tests, the end-to-end
# runs under Xvfb, and a build of the example host against the installed package.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_missing_packages
build_game -DQUARLEN_BUILD_TESTS=ON
(cd "$BUILD_DIR" && ctest --output-on-failure -j2)
# A quick run of the frame-time benchmark, so it keeps building and running.
(cd "$BUILD_DIR/game" && ../bench/quarlen_bench --frames-scale 0.05 --sizes 1280x720 >/dev/null)

# The same tests again under AddressSanitizer and UndefinedBehaviorSanitizer, in a build of their
# own. The assets are copied from the main build rather than generated again by a sanitized tool.
ASAN_DIR="$REPO_DIR/build-asan"
# GCC 12's -Wmaybe-uninitialized misfires inside libstdc++ (std::regex, std::function) once the
# sanitizers' instrumentation is optimised; the plain build keeps that warning as an error.
# It also builds the plain C++ pixel arithmetic that processors without SSE2 run.
cmake -S "$REPO_DIR" -B "$ASAN_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARLEN_SANITIZE=ON \
  -DQUARLEN_PORTABLE_PIXELS=ON \
  -DQUARLEN_BUILD_BENCH=OFF -DQUARLEN_BUILD_TESTS=ON -DCMAKE_CXX_FLAGS=-Wno-maybe-uninitialized >&2
cmake --build "$ASAN_DIR" -j2 --target test_core test_platform test_input test_scene test_sound test_game \
  test_hud test_golden quarlen-fps >&2
for folder in images sounds fonts; do
  cmake -E copy_directory "$BUILD_DIR/game/$folder" "$ASAN_DIR/game/$folder"
done
(
  cd "$ASAN_DIR"
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:fast_unwind_on_malloc=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$REPO_DIR/tools/lsan.supp:print_suppressions=0"
  ctest --output-on-failure -j2 -E e2e
)

# The SIMD pixel paths, chosen at run time on processors that have them, under the same
# sanitizers: the platform layer's tests, from the main build's game folder for its assets.
WIDE_DIR="$REPO_DIR/build-asan-wide"
cmake -S "$REPO_DIR" -B "$WIDE_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARLEN_SANITIZE=ON \
  -DQUARLEN_BUILD_BENCH=OFF -DQUARLEN_BUILD_TESTS=ON -DCMAKE_CXX_FLAGS=-Wno-maybe-uninitialized >&2
cmake --build "$WIDE_DIR" -j2 --target test_platform >&2
(
  cd "$BUILD_DIR/game"
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:fast_unwind_on_malloc=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$REPO_DIR/tools/lsan.supp:print_suppressions=0"
  "$WIDE_DIR/tests/test_platform" --gtest_brief=1
)

# The destination planet and the arrival sequence switched on: the flight and scene tests again,
# and the golden frames of the planet and the arrival.
PLANET_DIR="$REPO_DIR/build-planet"
cmake -S "$REPO_DIR" -B "$PLANET_DIR" -DCMAKE_BUILD_TYPE=Release -DENABLE_PLANET=ON \
  -DENABLE_ARRIVAL_SEQUENCE=ON -DQUARLEN_BUILD_BENCH=OFF -DQUARLEN_BUILD_TESTS=ON >&2
cmake --build "$PLANET_DIR" -j2 --target test_scene test_game test_golden quarlen-fps >&2
for folder in images sounds fonts; do
  cmake -E copy_directory "$BUILD_DIR/game/$folder" "$PLANET_DIR/game/$folder"
done
(
  cd "$PLANET_DIR/game"
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1
  ../tests/test_scene --gtest_brief=1
  ../tests/test_game --gtest_brief=1
  ../tests/test_golden --gtest_brief=1
)

# A host program finds the installed library with find_package and links it.
cmake --install "$BUILD_DIR" --prefix "$BUILD_DIR/install" >/dev/null
cmake -S "$REPO_DIR/examples/host" -B "$BUILD_DIR/example-host" \
  -DCMAKE_PREFIX_PATH="$BUILD_DIR/install" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD_DIR/example-host" -j"$(nproc)" >/dev/null
echo "example host built: $BUILD_DIR/example-host/quarlen-host"
