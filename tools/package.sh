#!/usr/bin/env bash
# The Linux release package: builds the Debian package of the main tree with CPack, unpacks it
# into a scratch root (nothing is installed on the machine) and plays it from there under Xvfb
# with real keystrokes through its launcher.
#
# Usage: tools/package.sh build   the .deb, into build/packages/
#        tools/package.sh test    unpack it and run its launcher
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
source "$REPO_DIR/tests/e2e/session.sh"

PACKAGE_DIR="$BUILD_DIR/packages"

build() {
  rm -f "$PACKAGE_DIR"/*.deb
  (cd "$BUILD_DIR" && cpack -G DEB >"$BUILD_DIR/cpack.log" 2>&1) || {
    tail -20 "$BUILD_DIR/cpack.log" >&2
    return 1
  }
  echo "Linux package: $(ls "$PACKAGE_DIR"/*.deb)" >&2
}

# What a player's machine would get: the launcher, the game, its data, menu entry and icon, and
# the SDL2 runtime packages as dependencies.
check_contents() {
  local deb="$1" root="$2"
  local path
  for path in usr/games/quarlen-fps usr/lib/games/quarlen-fps/quarlen-fps \
    usr/share/games/quarlen-fps/images/cockpit.png usr/share/games/quarlen-fps/sounds/whoosh.mp3 \
    usr/share/games/quarlen-fps/fonts/orbitron_medium.ttf \
    usr/share/applications/quarlen-fps.desktop usr/share/icons/hicolor/256x256/apps/quarlen-fps.png; do
    [ -e "$root/$path" ] || session_fail "the package lacks /$path"
  done
  local depends
  depends="$(dpkg-deb -f "$deb" Depends)"
  for path in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 fonts-play; do
    grep -q "$path" <<<"$depends" || session_fail "the package does not depend on $path"
  done
}

test_package() {
  local deb
  deb="$(ls "$PACKAGE_DIR"/quarlen-fps_*.deb)"
  PACKAGE_WORK="$(mktemp -d)"
  trap 'session_cleanup; rm -rf "$PACKAGE_WORK"' EXIT
  local work="$PACKAGE_WORK"
  dpkg-deb -x "$deb" "$work/root"
  check_contents "$deb" "$work/root"
  start_display 1280x720
  # From another folder, as from a menu: the launcher finds the data itself.
  (cd / && SDL_AUDIODRIVER=dummy "$work/root/usr/games/quarlen-fps" >"$work/out.txt" 2>"$work/err.txt") &
  SESSION_GAME_PID=$!
  start_exit_keystrokes --class quarlen-fps
  wait_for_game 20
  [ "$EXIT_STATUS" -eq 0 ] || session_fail "exit status $EXIT_STATUS: $(cat "$work/err.txt")"
  check_result_line "$work/out.txt" lf
  echo "ok: the unpacked package's launcher printed $(cat "$work/out.txt")"
  stop_display
}

case "${1:-}" in
  build) build ;;
  test) test_package ;;
  *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac
