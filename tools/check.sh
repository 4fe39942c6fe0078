#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit tests, the end-to-end
# runs under Xvfb, clang-tidy, the tests again in a sanitized tree with the destination switches on,
# the pixel layer's tests in plain C++ arithmetic, a build of the example host against the
# installed package, the Debian package (checked by lintian and appstreamcli, built twice to the
# same bytes, played from an unpacked root), and the Windows build with its tests and end-to-end
# runs under Wine. Each step says on standard error how long it took, or that it failed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
started=$SECONDS

SANITIZER_ENV=(
  ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:fast_unwind_on_malloc=0"
  UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  LSAN_OPTIONS="suppressions=$REPO_DIR/tools/lsan.supp:print_suppressions=0"
)

main_tree() {
  build_game -DQUARLEN_BUILD_TESTS=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
}

main_tests() {
  (cd "$BUILD_DIR" && ctest --output-on-failure -j"$JOBS")
  # A quick run of the frame-time benchmark, so it keeps building and running.
  (cd "$BUILD_DIR/game" && ../bench/quarlen_bench --frames-scale 0.05 --sizes 1280x720 >/dev/null)
}

# The game's own sources against the committed .clang-tidy, with the main tree's compile commands.
# The sources are found in the tree itself, which need not be a git checkout (a source tarball).
tidy() {
  local found sources
  found="$(cd "$REPO_DIR" && find core platform input scene sound hud flight app -name '*.cpp' |
    LC_ALL=C sort)"
  mapfile -t sources <<<"$found"
  [ -n "${sources[0]}" ] || { echo "no sources found for clang-tidy" >&2; return 1; }
  (cd "$REPO_DIR" && run-clang-tidy -quiet -p "$BUILD_DIR" -j "$JOBS" "${sources[@]}" \
    >"$BUILD_DIR/clang-tidy.log" 2>&1) || {
    grep -E "warning:|error:" "$BUILD_DIR/clang-tidy.log" >&2 || tail -20 "$BUILD_DIR/clang-tidy.log" >&2
    return 1
  }
}

# AddressSanitizer and UndefinedBehaviorSanitizer over every unit test, with the destination planet
# and the arrival sequence switched on (the plain build runs them off), and the SIMD pixel paths
# this processor offers. GCC 12's -Wmaybe-uninitialized misfires inside libstdc++ once the
# sanitizers' instrumentation is optimised; the plain build keeps that warning as an error.
SANITIZED_DIR="$REPO_DIR/build-sanitized"
sanitized_tree() {
  configure_tree "$SANITIZED_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARLEN_SANITIZE=ON \
    -DENABLE_PLANET=ON -DENABLE_ARRIVAL_SEQUENCE=ON -DQUARLEN_BUILD_BENCH=OFF \
    -DQUARLEN_BUILD_TESTS=ON -DCMAKE_CXX_FLAGS=-Wno-maybe-uninitialized
  cmake --build "$SANITIZED_DIR" -j"$JOBS" --target test_core test_platform test_input test_scene \
    test_sound test_hud test_flight test_game test_golden quarlen-fps >&2
  # The assets come from the main build rather than from a sanitized generator.
  for folder in images sounds fonts; do
    cmake -E copy_directory "$BUILD_DIR/game/$folder" "$SANITIZED_DIR/game/$folder"
  done
}

sanitized_tests() {
  (cd "$SANITIZED_DIR" && env "${SANITIZER_ENV[@]}" ctest --output-on-failure -j"$JOBS" -L unit)
}

# The plain C++ pixel arithmetic that processors without SIMD run, checked against SDL by the
# pixel layer's tests.
PORTABLE_DIR="$REPO_DIR/build-portable"
portable_pixels() {
  configure_tree "$PORTABLE_DIR" -DCMAKE_BUILD_TYPE=Release -DQUARLEN_PORTABLE_PIXELS=ON \
    -DQUARLEN_BUILD_BENCH=OFF -DQUARLEN_BUILD_TESTS=ON
  cmake --build "$PORTABLE_DIR" -j"$JOBS" --target test_platform >&2
  (cd "$BUILD_DIR/game" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$PORTABLE_DIR/tests/test_platform" --gtest_brief=1)
}

# The example host built against the library each way CMake takes it: installed, added as a
# subdirectory, fetched.
example_host() {
  "$REPO_DIR/tools/example-hosts.sh"
}

step packages install_missing_packages check
step "main tree" main_tree
step "main tests" main_tests
step clang-tidy tidy
step "sanitized tree" sanitized_tree
step "sanitized tests" sanitized_tests
step "portable pixels" portable_pixels
step "example host" example_host
step "linux package" "$REPO_DIR/tools/package.sh" build
step "linux package run" "$REPO_DIR/tools/package.sh" test
step "windows build" "$REPO_DIR/tools/windows.sh" build
step "windows under wine" "$REPO_DIR/tools/windows.sh" test
echo "[check] all: $((SECONDS - started)) s" >&2
