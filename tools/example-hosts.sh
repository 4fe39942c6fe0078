#!/usr/bin/env bash
# Builds the example host (examples/host) the three ways a CMake project takes the library, and
# checks what each gives the host:
#   package       `cmake --install --component library` of the main build, then find_package
#   subdirectory  add_subdirectory of this source tree
#   fetchcontent  FetchContent from an archive of this source tree (a file:// URL with its hash)
# In each: the host compiles as C++17 with no switch of the game's on its compile line, its build
# type stays unset, the game's tests are off, and the host flies from another folder with the
# library's data and learns that the flight was closed. Needs the main build (quick-check.sh or
# check.sh) first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

WORK="$BUILD_DIR/example-hosts"
PREFIX="$WORK/install"
HOST_SOURCE="$REPO_DIR/examples/host"

fail() {
  echo "example hosts: $*" >&2
  exit 1
}

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# The library component alone: the archive, the headers, the package and the data, no game.
install_library() {
  rm -rf "$PREFIX"
  cmake --install "$BUILD_DIR" --prefix "$PREFIX" --component library >/dev/null
  local unexpected
  unexpected="$(cd "$PREFIX" && find . -type f | grep -Ev \
    '^\./(lib/libquarlen\.a|lib/cmake/Quarlen/.*\.cmake|include/quarlen/[a-z_]+\.h|share/quarlen/(images|sounds|fonts)/.*)$' \
    || true)"
  [ -z "$unexpected" ] || fail "the library component installs more: $unexpected"
  for needed in lib/libquarlen.a include/quarlen/version.h include/quarlen/game_error.h \
    share/quarlen/fonts/orbitron_medium.ttf lib/cmake/Quarlen/QuarlenConfig.cmake; do
    [ -f "$PREFIX/$needed" ] || fail "the library component lacks $needed"
  done
  local targets
  targets="$(grep -c '^add_library(' "$PREFIX/lib/cmake/Quarlen/QuarlenTargets.cmake")"
  [ "$targets" -eq 1 ] || fail "the package exports $targets targets, not Quarlen::quarlen alone"
}

# Each public header compiles on its own as C++17 with every warning an error.
headers_alone() {
  local header
  for header in "$PREFIX"/include/quarlen/*.h; do
    echo "#include <quarlen/$(basename "$header")>" |
      c++ -std=c++17 -Wall -Wextra -Wpedantic -Werror -I"$PREFIX/include" \
        $(sdl2-config --cflags) -fsyntax-only -x c++ - ||
      fail "$(basename "$header") does not compile alone as C++17"
  done
}

# An archive of the source tree as it stands, without build folders or version control: the tree
# need not be a git checkout (a source tarball).
source_archive() {
  local archive="$WORK/quarlen-source.tar.gz"
  tar -C "$REPO_DIR" --exclude=./.git --exclude='./build' --exclude='./build-*' --exclude=./out \
    --exclude=./Testing --transform 's,^\./,quarlen/,' -czf "$archive" .
  echo "$archive"
}

# build_host MODE [cmake arguments...]: configures and builds the host, then checks it.
build_host() {
  local mode="$1"
  shift
  local dir="$WORK/$mode"
  rm -rf "$dir"
  # No build type: the library must not choose one for the host.
  cmake -S "$HOST_SOURCE" -B "$dir" -DQUARLEN_HOST_MODE="$mode" \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "${launcher[@]}" "$@" >"$dir.log" 2>&1 ||
    { cat "$dir.log" >&2; fail "$mode: configuring the host failed"; }
  cmake --build "$dir" -j"$JOBS" >>"$dir.log" 2>&1 ||
    { tail -40 "$dir.log" >&2; fail "$mode: building the host failed"; }
  check_host "$mode" "$dir"
}

check_host() {
  local mode="$1" dir="$2"
  grep -q '^CMAKE_BUILD_TYPE:STRING=$' "$dir/CMakeCache.txt" ||
    fail "$mode: the library chose the host's build type"
  local command
  command="$(python3 -c 'import json,sys
print("\n".join(e["command"] for e in json.load(open(sys.argv[1]))
                if e["file"].endswith("examples/host/main.cpp")))' "$dir/compile_commands.json")"
  [ -n "$command" ] || fail "$mode: no compile line for the host"
  grep -q -- '-std=c++17' <<<"$command" || fail "$mode: the host is not compiled as C++17"
  if grep -Eq -- '-std=(c|gnu)\+\+2|QUARLEN_ENABLE' <<<"$command"; then
    fail "$mode: the game's settings reach the host: $command"
  fi
  if [ "$mode" != package ]; then
    grep -q '^QUARLEN_BUILD_TESTS:BOOL=OFF$' "$dir/CMakeCache.txt" ||
      fail "$mode: the game's tests are on in the host's build"
    # The game's targets enter the host's project, so none may take a name the host might use.
    local generic
    generic="$(cmake --build "$dir" --target help |
      grep -E '^(\.\.\. )?(assets|asset_gen|game_font)(:| |$)' || true)"
    [ -z "$generic" ] || fail "$mode: the game's targets take generic names in the host: $generic"
  fi
  # The host flies from another folder with the library's data. SIGTERM reaches SDL as a quit
  # request, which ends the flight and is handed back to the host, which then says so.
  local status=0
  (cd / && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout --preserve-status 5 \
    "$dir/quarlen-host") >"$dir/run.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ] || ! grep -q '^flight to Mars lasted' "$dir/run.log" ||
    ! grep -q '^the window was closed during the flight$' "$dir/run.log"; then
    cat "$dir/run.log" >&2
    fail "$mode: the host did not fly, or did not learn that the flight was closed"
  fi
  echo "example host ($mode): $dir/quarlen-host"
}

mkdir -p "$WORK"
install_library
headers_alone
build_host package -DCMAKE_PREFIX_PATH="$PREFIX"
build_host subdirectory -DQUARLEN_SOURCE_DIR="$REPO_DIR"
archive="$(source_archive)"
build_host fetchcontent -DQUARLEN_FETCH_URL="file://$archive" \
  -DQUARLEN_FETCH_SHA256="$(sha256sum "$archive" | cut -d' ' -f1)"
