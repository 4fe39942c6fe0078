#!/usr/bin/env bash
# The Linux release package: builds the Debian package with CPack in a tree of its own, compiled
# with the hardening flags dpkg-buildflags gives, checks it with lintian and appstreamcli, builds it
# once more from nothing and compares the two byte for byte; then unpacks it into a scratch root
# (nothing is installed on the machine) and plays it from there under Xvfb with real keystrokes
# through its launcher.
#
# Usage: tools/package.sh build   the .deb, into build-package/packages/, and its checks
#        tools/package.sh test    unpack it and run its launcher
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
source "$REPO_DIR/tests/e2e/session.sh"

PACKAGE_TREE="${QUARLEN_PACKAGE_TREE:-$REPO_DIR/build-package}"
PACKAGE_DIR="$PACKAGE_TREE/packages"

# The time stamped into the package: the last commit's in a git checkout, else (a source tarball)
# the newest entry of the Debian changelog.
source_date_epoch() {
  local top
  # Only the tree's own checkout counts, not one that a tarball happens to be unpacked inside.
  if command -v git >/dev/null && top="$(git -C "$REPO_DIR" rev-parse --show-toplevel 2>/dev/null)" &&
    [ "$top" = "$(cd "$REPO_DIR" && pwd -P)" ]; then
    git -C "$REPO_DIR" log -1 --format=%ct
  else
    dpkg-parsechangelog -l "$REPO_DIR/packaging/linux/changelog" -STimestamp
  fi
}

# Debian's build flags with every hardening feature, taken in the source folder so that its path
# is mapped out of what the compiler records.
debian_flags() {
  (cd "$REPO_DIR" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1")
}

# build_deb: configures and builds the package tree and runs CPack; prints the .deb's path.
build_deb() {
  local cppflags cxxflags ldflags
  cppflags="$(debian_flags CPPFLAGS)"
  cxxflags="$(debian_flags CXXFLAGS)"
  ldflags="$(debian_flags LDFLAGS)"
  configure_tree "$PACKAGE_TREE" -DCMAKE_BUILD_TYPE=Release -DQUARLEN_BUILD_TESTS=OFF \
    -DQUARLEN_BUILD_BENCH=OFF "-DCMAKE_CXX_FLAGS=$cppflags $cxxflags" \
    "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
  cmake --build "$PACKAGE_TREE" -j"$JOBS" >&2
  rm -f "$PACKAGE_DIR"/*.deb
  (cd "$PACKAGE_TREE" && cpack -G DEB >"$PACKAGE_TREE/cpack.log" 2>&1) || {
    tail -20 "$PACKAGE_TREE/cpack.log" >&2
    echo "cpack failed" >&2
    return 1
  }
  local debs=("$PACKAGE_DIR"/quarlen-fps_*.deb)
  [ -f "${debs[0]}" ] || { echo "cpack made no quarlen-fps package" >&2; return 1; }
  echo "${debs[0]}"
}

# Debian's own checks: lintian, pedantic, with no error and no warning; the AppStream metadata.
lint_deb() {
  local deb="$1" log="$PACKAGE_TREE/lintian.log"
  lintian --pedantic --info --fail-on error,warning "$deb" >"$log" 2>&1 || {
    cat "$log" >&2
    echo "lintian reports errors or warnings on $deb" >&2
    return 1
  }
  grep -E '^[A-Z]: ' "$log" | sed 's/^/lintian: /' >&2 || echo "lintian: no tags" >&2
  local root
  root="$(mktemp -d)"
  dpkg-deb -x "$deb" "$root"
  local metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
  local status=0
  if [ ! -f "${metainfo[0]}" ]; then
    echo "the package has no AppStream metadata" >&2
    status=1
  elif ! appstreamcli validate --pedantic --no-net --explain "${metainfo[0]}" \
    >"$PACKAGE_TREE/appstream.log" 2>&1 || grep -qE '^[EW]:' "$PACKAGE_TREE/appstream.log"; then
    cat "$PACKAGE_TREE/appstream.log" >&2
    echo "appstreamcli does not accept ${metainfo[0]#"$root"}" >&2
    status=1
  fi
  rm -rf "$root"
  return "$status"
}

# Two builds of one tree must give the same bytes: the second one starts from nothing (compiles
# come from ccache), and on a difference the members that differ are named.
check_reproducible() {
  local first="$1" kept="$PACKAGE_TREE.first.deb"
  cp "$first" "$kept"
  rm -rf "$PACKAGE_TREE"
  local second
  second="$(build_deb)"
  if ! cmp -s "$kept" "$second"; then
    echo "two builds of the package differ: $(sha256sum "$kept" "$second" | cut -c1-16 | tr '\n' ' ')" >&2
    local work
    work="$(mktemp -d)"
    dpkg-deb -R "$kept" "$work/first"
    dpkg-deb -R "$second" "$work/second"
    diff -r "$work/first" "$work/second" >&2 || true
    rm -rf "$work" "$kept"
    return 1
  fi
  rm -f "$kept"
  echo "reproducible: $(sha256sum "$second" | cut -d' ' -f1)" >&2
}

build() {
  SOURCE_DATE_EPOCH="$(source_date_epoch)"
  export SOURCE_DATE_EPOCH
  local deb
  deb="$(build_deb)"
  lint_deb "$deb"
  check_reproducible "$deb"
  echo "Linux package: $deb" >&2
}

# What a player's machine would get: the launcher, the game, its data, menu entry, icons, manual
# page, metadata and documents, the font as a relative link into fonts-play, and the SDL2 runtime
# packages as dependencies.
check_contents() {
  local deb="$1" root="$2"
  local path size
  local paths=(usr/games/quarlen-fps usr/lib/games/quarlen-fps/quarlen-fps
    usr/share/games/quarlen-fps/images/cockpit.png usr/share/games/quarlen-fps/sounds/whoosh.mp3
    usr/share/applications/quarlen-fps.desktop usr/share/man/man6/quarlen-fps.6.gz
    usr/share/metainfo/io.github.quarlen_fps.quarlen_fps.metainfo.xml
    usr/share/doc/quarlen-fps/copyright usr/share/doc/quarlen-fps/changelog.Debian.gz)
  for size in 16 32 48 64 128 256; do
    paths+=("usr/share/icons/hicolor/${size}x${size}/apps/quarlen-fps.png")
  done
  for path in "${paths[@]}"; do
    [ -e "$root/$path" ] || session_fail "the package lacks /$path"
  done
  for size in 16 32 48 64 128 256; do
    path="usr/share/icons/hicolor/${size}x${size}/apps/quarlen-fps.png"
    file -b "$root/$path" | grep -q "PNG image data, $size x $size," ||
      session_fail "/$path is not a $size-pixel PNG: $(file -b "$root/$path")"
  done
  local font="$root/usr/share/games/quarlen-fps/fonts/orbitron_medium.ttf"
  [ "$(readlink "$font")" = ../../../fonts/truetype/play/Play-Regular.ttf ] ||
    session_fail "the font must be a relative link to fonts-play's Play-Regular.ttf, not $(readlink "$font")"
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
  # The font the package links to, as its dependency fonts-play installs it.
  local play_font=usr/share/fonts/truetype/play/Play-Regular.ttf
  mkdir -p "$(dirname "$work/root/$play_font")"
  cp "/$play_font" "$work/root/$play_font"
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
