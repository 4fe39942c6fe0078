#!/usr/bin/env bash
# Shared set-up of play.sh, quick-check.sh and check.sh: installs the Debian packages that are
# missing, then configures and builds the game, its assets and (optionally) its tests into build/.
set -euo pipefail

REPO_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${QUARLEN_BUILD_DIR:-$REPO_DIR/build}"
# Parallel jobs for builds and tests: every core unless QUARLEN_JOBS says otherwise.
JOBS="${QUARLEN_JOBS:-$(nproc)}"

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libmp3lame-dev fonts-play
  googletest libgtest-dev
  ccache clang-tidy
  xvfb xdotool imagemagick x11-utils
  # The Windows build, its Wine runs and the packages
  g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev zip
)

install_missing_packages() {
  local missing=()
  for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return
  fi
  echo "Installing: ${missing[*]}" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >&2
}

# configure_tree DIR [extra cmake arguments...]: a build tree of the game, compiled through ccache
# so that a second build of the same sources (another tree, another branch) is quick.
configure_tree() {
  local dir="$1"
  shift
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$REPO_DIR" -B "$dir" "${launcher[@]}" "$@" >&2
}

# build_game [extra cmake arguments...]
build_game() {
  configure_tree "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$BUILD_DIR" -j"$JOBS" >&2
}

# step NAME COMMAND...: runs one step of a check and says on standard error how long it took.
step() {
  local name="$1"
  shift
  local started=$SECONDS
  "$@"
  echo "[check] $name: $((SECONDS - started)) s" >&2
}
