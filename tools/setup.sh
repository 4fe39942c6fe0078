#!/usr/bin/env bash
# Shared set-up of play.sh, quick-check.sh and check.sh: installs the Debian packages that are
# missing, then configures and builds the game, its assets and (optionally) its tests into build/.
set -euo pipefail
# A failure inside $(...) fails the script too, not only the command substitution.
shopt -s inherit_errexit

REPO_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${QUARLEN_BUILD_DIR:-$REPO_DIR/build}"
# Parallel jobs for builds and tests: every core unless QUARLEN_JOBS says otherwise.
JOBS="${QUARLEN_JOBS:-$(nproc)}"

# What building and playing the game need.
PLAY_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libmp3lame-dev fonts-play
)
# What the checks add: the unit and end-to-end tests, clang-tidy, the Debian package's own checks
# (file for its library dependencies, lintian, appstream), the Windows build and its Wine runs.
CHECK_PACKAGES=(
  googletest libgtest-dev ccache clang-tidy
  xvfb xdotool imagemagick x11-utils
  # The X server's core fonts: SDL draws its error dialog on X11 with them, and without any the
  # dialog a player would see cannot open.
  xfonts-base
  file lintian appstream
  g++-mingw-w64-x86-64-posix wine wine64 xz-utils zip
)

# install_missing_packages play|check: installs what is missing from that set (check includes
# play) with apt-get, through sudo when not root; without either, names the packages and fails.
install_missing_packages() {
  local wanted=("${PLAY_PACKAGES[@]}")
  if [ "${1:-play}" = check ]; then
    wanted+=("${CHECK_PACKAGES[@]}")
  fi
  local missing=() package
  for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "setup: missing Debian packages; as root, run: apt-get install ${missing[*]}" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}" >&2
  # env after sudo: sudo drops the caller's environment.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2 ||
    { echo "setup: apt-get update failed" >&2; return 1; }
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2 ||
    { echo "setup: apt-get install failed: ${missing[*]}" >&2; return 1; }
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

# step NAME COMMAND...: runs one step of a check and says on standard error how long it took, or
# that it failed: set -e then ends the whole check with that step's name as its last line.
CURRENT_STEP=""
report_failed_step() {
  local status=$?
  if [ "$status" -ne 0 ] && [ -n "$CURRENT_STEP" ]; then
    echo "[check] $CURRENT_STEP: FAILED (exit status $status)" >&2
  fi
}
step() {
  local name="$1"
  shift
  local started=$SECONDS
  CURRENT_STEP="$name"
  trap report_failed_step EXIT
  "$@"
  CURRENT_STEP=""
  echo "[check] $name: $((SECONDS - started)) s" >&2
}
