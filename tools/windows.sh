#!/usr/bin/env bash
# The Windows build: cross-compiles the game and its unit tests for 64-bit Windows with Debian's
# MinGW-w64 toolchain, against the SDL2 family built from Debian's own source packages (the same
# versions as the Linux build uses), assembles a self-contained game folder and a zip of it, and runs
# it all under Wine in Xvfb.
#
# Usage: tools/windows.sh build   the libraries (once, cached), the game, the folder and the zip
#        tools/windows.sh test    the unit tests and the end-to-end runs under Wine
# The Linux build (build/) must exist first: its asset generator made the images and sounds.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

WINDOWS_DIR="${QUARLEN_WINDOWS_DIR:-$REPO_DIR/build-windows}"
TOOLCHAIN="$REPO_DIR/cmake/mingw-w64-x86_64.cmake"
GAME_BUILD="$WINDOWS_DIR/game-build"
GAME_FOLDER="$WINDOWS_DIR/quarlen-fps-windows"
GAME_ZIP="$WINDOWS_DIR/quarlen-fps-windows.zip"
# The debug information of every program and DLL in the game folder, which ships without it.
DEBUG_DIR="$WINDOWS_DIR/debug"
SCREENSHOTS="$WINDOWS_DIR/screenshots"
export WINEPREFIX="$WINDOWS_DIR/wineprefix"
export WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko installer prompts while the prefix is set up.
export WINEDLLOVERRIDES="mscoree,mshtml="

# The Debian source packages the Windows libraries are built from: the ones the Linux build's
# libraries were built from, so both builds run the same library versions.
LINUX_PACKAGES=(libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libfreetype6
                libharfbuzz0b libmpg123-0 libgtest-dev)
source_packages() {
  dpkg-query -W -f='${source:Package}=${source:Version}\n' "${LINUX_PACKAGES[@]}" | sort -u
}

# A deb-src line for every Debian archive and suite the machine's apt sources already use.
debian_source_lines() {
  local files=(/etc/apt/sources.list.d/*.sources)
  [ -e "${files[0]}" ] && awk '
    function flush() {
      if (types ~ /(^| )deb( |$)/ && uris ~ /\/debian(-security)?\/?$/) {
        n = split(suites, s, " ")
        for (i = 1; i <= n; i++) {
          printf "deb-src [signed-by=%s] %s %s %s\n", key, uris, s[i], components
        }
      }
      types = uris = suites = components = key = ""
    }
    /^[[:space:]]*$/ { flush(); next }
    /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
    /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
    /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
    /^Components:/ { sub(/^Components:[[:space:]]*/, ""); components = $0 }
    /^Signed-By:/ { sub(/^Signed-By:[[:space:]]*/, ""); key = $0 }
    END { flush() }' "${files[@]}"
  [ -f /etc/apt/sources.list ] &&
    sed -nE 's@^deb[[:space:]]+((\[[^]]*\][[:space:]]+)?[a-z]+://[^[:space:]]*/debian(-security)?/?[[:space:]].*)@deb-src \1@p' \
      /etc/apt/sources.list
  true
}

# fetch_sources DIR: Debian's source packages, unpacked in DIR, through a private source list and
# list folder: the machine's own apt configuration stays as it is.
fetch_sources() {
  local dir="$1"
  local apt_dir="$WINDOWS_DIR/apt"
  mkdir -p "$apt_dir/lists/partial" "$dir"
  debian_source_lines >"$apt_dir/sources.list"
  [ -s "$apt_dir/sources.list" ] || { echo "no Debian archive in the apt sources" >&2; return 1; }
  local options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
                 -o "Dir::State::Lists=$apt_dir/lists" -o Debug::NoLocking=1)
  apt-get "${options[@]}" update -qq >&2
  local packages
  mapfile -t packages < <(source_packages)
  # Downloaded first and unpacked one by one: an archive may lack an upstream tarball's detached
  # signature (mpg123's .orig.tar.bz2.asc), which nothing here checks; every other file must come.
  (cd "$dir" && apt-get "${options[@]}" source --download-only -qq "${packages[@]}" \
    >/dev/null 2>"$dir/apt.log") || {
    local failed
    failed="$(grep '^E: Failed to fetch [a-z]*://' "$dir/apt.log" || true)"
    if [ -n "$failed" ] && ! grep -qv '\.asc  404' <<<"$failed"; then
      echo "fetch_sources: going on without upstream signatures the archive lacks:" \
        "$(grep -o '[^/]*\.asc  404' "$dir/apt.log" | sed 's/  404//' | tr '\n' ' ')" >&2
    else
      cat "$dir/apt.log" >&2
      return 1
    fi
  }
  # What was fetched must be exactly what was asked for.
  local package
  for package in "${packages[@]}"; do
    local name="${package%%=*}" version="${package#*=}"
    local dsc="$dir/${name}_${version#*:}.dsc"
    [ -f "$dsc" ] && grep -qx "Version: $version" "$dsc" ||
      { echo "fetched $name is not version $version" >&2; return 1; }
    unpack_source "$dsc" "$dir" || return 1
  done
}

# unpack_source DSC DIR: unpacks one source package into DIR. A missing .asc file is dropped from
# a copy of the description first (apt has checked every downloaded file against the signed
# archive index); dpkg-source still checks the checksums of all the others.
unpack_source() {
  local dsc="$1" dir="$2" use="$1" missing=() file
  for file in $(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]* [0-9]* \(.*\.asc\)$/\1/p' "$dsc"); do
    [ -f "$dir/$file" ] || missing+=("$file")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local patterns=()
    for file in "${missing[@]}"; do
      patterns+=(-e " $file")
    done
    use="$dsc.unpack.dsc"
    grep -vF "${patterns[@]}" "$dsc" >"$use"
  fi
  (cd "$dir" && dpkg-source --no-copy -x "${use##*/}" >>"$dir/unpack.log" 2>&1) || {
    tail -20 "$dir/unpack.log" >&2
    echo "cannot unpack ${dsc##*/}" >&2
    return 1
  }
}

source_folder() {  # source_folder DIR PACKAGE: the unpacked tree of one source package
  local match=("$1/$2"-[0-9]*/)
  echo "${match[0]%/}"
}

# cmake_library SOURCE BUILD PREFIX [cmake arguments...]: configures, builds and installs one library.
cmake_library() {
  local source="$1" build="$2" prefix="$3"
  shift 3
  cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    "${LAUNCHER[@]}" "$@" >"$build.log" 2>&1 &&
    cmake --build "$build" -j"$JOBS" >>"$build.log" 2>&1 &&
    cmake --install "$build" >>"$build.log" 2>&1 || {
    tail -40 "$build.log" >&2
    return 1
  }
}

# build_libraries SOURCES PREFIX: SDL2 and its companions as DLLs, SDL2_image with its built-in
# stb_image for PNG; SDL2_mixer decodes MP3 through libmpg123 (a DLL, as on Linux) and WAV itself;
# FreeType, HarfBuzz and GoogleTest static.
build_libraries() {
  local sources="$1" prefix="$2" work="$2.work"
  mkdir -p "$work"
  cmake_library "$(source_folder "$sources" libsdl2)" "$work/sdl2" "$prefix" \
    -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
  cmake_library "$(source_folder "$sources" freetype)" "$work/freetype" "$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  # "Vendored" only so that SDL2_image's CMake package does not look for libpng and libjpeg,
  # which stb_image replaces; no vendored library is built with these formats.
  cmake_library "$(source_folder "$sources" libsdl2-image)" "$work/sdl2-image" "$prefix" \
    -DBUILD_SHARED_LIBS=ON -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_SVG=OFF
  # libmpg123 and not SDL2_mixer's built-in dr_mp3, which plays the encoder's delay and padding
  # that the LAME tag declares: every looping sound would repeat with a gap, every shot start late.
  # Only the decoding library: no programs, no audio output library. Built with large-file
  # offsets, it exports only the _64 names (mpg123_seek_64); SDL2_mixer is compiled with the same
  # _FILE_OFFSET_BITS so that it calls those, with the same off_t.
  cmake_library "$(source_folder "$sources" mpg123)/ports/cmake" "$work/mpg123" "$prefix" \
    -DBUILD_SHARED_LIBS=ON -DBUILD_PROGRAMS=OFF -DBUILD_LIBOUT123=OFF
  cmake_library "$(source_folder "$sources" libsdl2-mixer)" "$work/sdl2-mixer" "$prefix" \
    -DBUILD_SHARED_LIBS=ON -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=OFF -DSDL2MIXER_MP3_MPG123=ON \
    -DSDL2MIXER_MP3_MPG123_SHARED=OFF -DMPG123_COMPILE_OPTIONS=-D_FILE_OFFSET_BITS=64 \
    -DSDL2MIXER_WAVE=ON
  # Debian's SDL2_ttf shapes text with HarfBuzz: its kerning places glyphs, so the Windows build
  # does too, and text lands on the same pixels.
  cmake_library "$(source_folder "$sources" harfbuzz)" "$work/harfbuzz" "$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF
  cmake_library "$(source_folder "$sources" libsdl2-ttf)" "$work/sdl2-ttf" "$prefix" \
    -DBUILD_SHARED_LIBS=ON -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
  cmake_library "$(source_folder "$sources" googletest)" "$work/googletest" "$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
  rm -rf "$work"
}

# The libraries are kept in the build folder under a key of their versions, the toolchain and the
# way they are built: a second run finds them and builds only the game.
library_prefix() {
  local key
  key="$( (source_packages; cat "$TOOLCHAIN"
             declare -f fetch_sources unpack_source cmake_library build_libraries) |
    sha256sum | cut -c1-16)"
  echo "$WINDOWS_DIR/libraries-$key"
}

ensure_libraries() {
  local prefix="$1"
  [ -f "$prefix/.complete" ] && return
  rm -rf "$prefix" "$prefix.sources" "$prefix.work"
  fetch_sources "$prefix.sources"
  build_libraries "$prefix.sources" "$prefix"
  rm -rf "$prefix.sources"
  touch "$prefix/.complete"
  # Libraries of other versions or recipes are not used again.
  find "$WINDOWS_DIR" -maxdepth 1 -name 'libraries-*' ! -name "$(basename "$prefix")" \
    -exec rm -rf {} +
}

# The DLLs a Windows program or DLL imports that are not Windows' own, found in the given folders.
imported_dlls() {  # imported_dlls FILE FOLDER...
  local file="$1"
  shift
  local name folder
  x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p' | while read -r name; do
    for folder in "$@"; do
      if [ -f "$folder/$name" ]; then
        echo "$folder/$name"
        break
      fi
    done
  done
}

# Every DLL the game needs, following the imports of the DLLs too.
copy_needed_dlls() {  # copy_needed_dlls FOLDER SEARCH_FOLDER...
  local folder="$1"
  shift
  local pending=("$folder/quarlen-fps.exe") dll
  while [ ${#pending[@]} -gt 0 ]; do
    local file="${pending[0]}"
    pending=("${pending[@]:1}")
    while read -r dll; do
      local name="${dll##*/}"
      if [ ! -f "$folder/$name" ]; then
        cp "$dll" "$folder/$name"
        pending+=("$folder/$name")
      fi
    done < <(imported_dlls "$file" "$@")
  done
}

mingw_runtime_folders() {
  local compiler=x86_64-w64-mingw32-g++-posix
  dirname "$($compiler -print-file-name=libstdc++-6.dll)"
  dirname "$($compiler -print-file-name=libwinpthread-1.dll)"
}

# strip_to_debug_file FILE: moves FILE's debug information into DEBUG_DIR/<name>.debug, which a
# debugger finds through the link left in FILE; an executable loses its symbol table as well, a DLL
# keeps what its relocations need.
strip_to_debug_file() {
  local file="$1" debug="$DEBUG_DIR/${1##*/}.debug" level=--strip-unneeded
  [[ "$file" == *.exe ]] && level=--strip-all
  x86_64-w64-mingw32-objcopy --only-keep-debug "$file" "$debug"
  x86_64-w64-mingw32-objcopy "$level" --add-gnu-debuglink="$debug" "$file"
}

# Text for Windows' editors: CR LF line ends.
windows_text() {  # windows_text SOURCE TARGET
  sed 's/\r$//; s/$/\r/' "$1" >"$2"
}

# The licences of everything in the zip: the game's own, the font's (OFL-1.1, in fonts-play's
# notice) and each bundled library's Debian copyright notice: those of the Linux build's packages,
# built from the same sources, and those of the MinGW-w64 runtime (libstdc++, libgcc: GPL-3 with
# the GCC Runtime Library Exception; winpthreads). The full licence texts the notices refer to in
# /usr/share/common-licenses come along.
copy_licenses() {  # copy_licenses FOLDER
  local folder="$1/LICENSES" notices=(
    "quarlen-fps:$REPO_DIR/LICENSE"
    "font-Play-OFL-1.1:/usr/share/doc/fonts-play/copyright"
    "SDL2:/usr/share/doc/libsdl2-2.0-0/copyright"
    "SDL2_image:/usr/share/doc/libsdl2-image-2.0-0/copyright"
    "SDL2_mixer:/usr/share/doc/libsdl2-mixer-2.0-0/copyright"
    "SDL2_ttf:/usr/share/doc/libsdl2-ttf-2.0-0/copyright"
    "FreeType:/usr/share/doc/libfreetype6/copyright"
    "HarfBuzz:/usr/share/doc/libharfbuzz0b/copyright"
    "mpg123:/usr/share/doc/libmpg123-0/copyright"
    "libstdc++-libgcc:/usr/share/doc/gcc-mingw-w64-base/copyright"
    "mingw-w64-winpthreads:/usr/share/doc/mingw-w64-x86-64-dev/copyright")
  mkdir -p "$folder/common-licenses"
  local notice name source
  for notice in "${notices[@]}"; do
    name="${notice%%:*}" source="${notice#*:}"
    [ -f "$source" ] || { echo "no licence notice at $source" >&2; return 1; }
    windows_text "$source" "$folder/$name.txt"
  done
  local licence
  for licence in $(cat "$folder"/*.txt | grep -o '/usr/share/common-licenses/[A-Za-z0-9.-]*[A-Za-z0-9]' |
                   sed 's@.*/@@' | sort -u); do
    windows_text "$(readlink -f "/usr/share/common-licenses/$licence")" \
      "$folder/common-licenses/$licence.txt"
  done
}

build() {
  [ -f "$BUILD_DIR/game/.assets-stamp" ] || { echo "build the Linux tree first" >&2; return 1; }
  LAUNCHER=()
  if command -v ccache >/dev/null; then
    LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  local prefix
  prefix="$(library_prefix)"
  ensure_libraries "$prefix"

  cmake -S "$REPO_DIR" -B "$GAME_BUILD" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DQUARLEN_BUILD_TESTS=ON -DQUARLEN_BUILD_BENCH=OFF "${LAUNCHER[@]}" \
    -DQUARLEN_WINDOWS_ICON="$BUILD_DIR/game/images/icon.ico" >&2
  cmake --build "$GAME_BUILD" -j"$JOBS" >&2

  local runtime
  mapfile -t runtime < <(mingw_runtime_folders)
  rm -rf "$GAME_FOLDER" "$GAME_ZIP" "$DEBUG_DIR"
  mkdir -p "$GAME_FOLDER" "$DEBUG_DIR"
  cp "$GAME_BUILD/game/quarlen-fps.exe" "$GAME_FOLDER/"
  copy_needed_dlls "$GAME_FOLDER" "$prefix/bin" "${runtime[@]}"
  local program
  for program in "$GAME_FOLDER"/*.exe "$GAME_FOLDER"/*.dll; do
    strip_to_debug_file "$program"
  done
  cp -r "$BUILD_DIR/game/images" "$BUILD_DIR/game/sounds" "$BUILD_DIR/game/fonts" "$GAME_FOLDER/"
  # The icon is in the executable; the game never loads these.
  rm -f "$GAME_FOLDER/images/icon.png" "$GAME_FOLDER/images/icon.ico"
  copy_licenses "$GAME_FOLDER"
  windows_text "$REPO_DIR/packaging/windows/README.txt" "$GAME_FOLDER/README.txt"
  (cd "$WINDOWS_DIR" && zip -qr "$GAME_ZIP" "$(basename "$GAME_FOLDER")")
  echo "Windows game: $GAME_FOLDER ($(ls "$GAME_FOLDER"/*.dll | wc -l) DLLs), zip: $GAME_ZIP" \
    "($(stat -c %s "$GAME_ZIP") bytes); debug files in $DEBUG_DIR" >&2
}

# --- Under Wine, in Xvfb ---

WINESERVER="$(command -v wineserver || command -v wineserver-stable || echo /usr/lib/wine/wineserver)"
# Windows programs whose window has not shown or whose run has not ended by then count as hung.
UNIT_TEST_LIMIT=900

# A private Wine prefix inside the build folder, made once (its first start takes a while).
ensure_wine_prefix() {
  [ -f "$WINEPREFIX/system.reg" ] && return
  local started=$SECONDS
  timeout 300 wine wineboot -i >/dev/null 2>&1 || true
  timeout 120 "$WINESERVER" -w || true
  [ -f "$WINEPREFIX/system.reg" ] || { echo "wineboot did not set up $WINEPREFIX" >&2; return 1; }
  echo "Wine prefix set up in $((SECONDS - started)) s" >&2
}

wine_cleanup() {
  session_cleanup
  timeout 30 "$WINESERVER" -k 2>/dev/null || true
  [ -n "${WINE_WORK:-}" ] && rm -rf "$WINE_WORK"
  true
}

# A copy of the game folder to run in, so that a run can take files away.
game_copy() {  # game_copy NAME
  local copy="$WINE_WORK/$1"
  cp -r "$GAME_FOLDER" "$copy"
  echo "$copy"
}

# The unit test programs: every layer's but the game's (that one starts the game through fork and
# exec; the end-to-end runs below cover it), all on SDL's dummy drivers, each run whole from a copy
# of the game folder, whose DLLs WINEPATH points to.
wine_unit_tests() {
  local folder test failed=()
  folder="$(game_copy unit)"
  for test in "$GAME_BUILD"/tests/test_*.exe; do
    local name started=$SECONDS
    name="$(basename "$test" .exe)"
    if (cd "$folder" && env WINEPATH="$(winepath -w "$folder" 2>/dev/null)" SDL_VIDEODRIVER=dummy       SDL_AUDIODRIVER=dummy SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1       timeout "$UNIT_TEST_LIMIT" wine "$test" --gtest_brief=1 >"$WINE_WORK/$name.log" 2>&1); then
      echo "ok: $name under Wine ($((SECONDS - started)) s)" >&2
    else
      failed+=("$name")
      tail -30 "$WINE_WORK/$name.log" >&2
    fi
  done
  [ ${#failed[@]} -eq 0 ] || session_fail "unit tests failed under Wine: ${failed[*]}"
}

# The MP3 loops' test skips itself where SDL_mixer has no gapless decoder; under Wine it must run
# and pass, or the Windows build has fallen back to a decoder that plays a gap at every repeat.
wine_gapless_mp3_check() {
  local folder test=Mp3LoopsDecodeWholeAndJoinWithoutAStep log="$WINE_WORK/gapless-mp3.log"
  folder="$(game_copy gapless-mp3)"
  (cd "$folder" && env WINEPATH="$(winepath -w "$folder" 2>/dev/null)" SDL_VIDEODRIVER=dummy \
    SDL_AUDIODRIVER=dummy timeout "$UNIT_TEST_LIMIT" wine "$GAME_BUILD/tests/test_sound.exe" \
    --gtest_filter="*.$test" >"$log" 2>&1) || { tail -30 "$log" >&2; session_fail "$test failed"; }
  grep -q "^\[       OK \] [A-Za-z]*\.$test" "$log" ||
    session_fail "$test did not run under Wine: $(grep -m1 -A1 SKIPPED "$log" | tr -d '\r')"
  echo "ok: $test ran and passed under Wine (SDL_mixer decodes MP3 through libmpg123)" >&2
}

# The game as a player gets it: the zip, unpacked into a fresh folder.
zip_copy() {  # zip_copy NAME
  local copy="$WINE_WORK/$1"
  mkdir -p "$copy"
  # CMake reads zip archives itself: no unzip needed.
  (cd "$copy" && cmake -E tar xf "$GAME_ZIP")
  echo "$copy/$(basename "$GAME_FOLDER")"
}

launch_game() {  # launch_game FOLDER [NAME=value ...]: starts quarlen-fps.exe there in Xvfb
  local folder="$1"
  shift
  (cd "$folder" && env "$@" SDL_AUDIODRIVER=dummy timeout 180 wine ./quarlen-fps.exe \
    >"$folder/out.txt" 2>"$folder/err.txt") &
  SESSION_GAME_PID=$!
}

# launch_as_explorer FOLDER START_IN LOG: starts FOLDER's quarlen-fps.exe as Explorer or a shortcut
# does: no console, no standard handles, in the working directory START_IN. Wine's own trace of the
# windows made (their texts) goes to LOG, which the game never sees.
launch_as_explorer() {
  (SDL_AUDIODRIVER=dummy WINEDEBUG=-all,trace+win timeout 180 \
    wine start /wait /d "$(winepath -w "$2")" /unix "$1/quarlen-fps.exe" >/dev/null 2>"$3") &
  SESSION_GAME_PID=$!
}

# The visible windows named NAME that are smaller than the screen: a dialog, not the game's window.
dialog_windows() {  # dialog_windows NAME
  local window
  for window in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    local width
    width="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')"
    [ "${width:-0}" -lt "$(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x.*/\1/p')" ] && echo "$window"
  done
  true
}

# Start, Return, Escape, Return: one result line, ended as text mode ends lines on Windows.
# wine_play_session [NAME=value ...]: with that environment.
wine_play_session() {
  local folder
  folder="$(game_copy "play$#")"
  launch_game "$folder" "$@"
  start_exit_keystrokes --class quarlen-fps.exe
  wait_for_game 60
  [ "$EXIT_STATUS" -eq 0 ] || session_fail "exit status $EXIT_STATUS under Wine: $(cat "$folder/err.txt")"
  check_result_line "$folder/out.txt" crlf
  echo "ok: quarlen-fps.exe $* under Wine printed $(tr -d '\r' <"$folder/out.txt")" >&2
}

wine_missing_sound_session() {
  local folder
  folder="$(game_copy missing)"
  rm "$folder/sounds/whoosh.mp3"
  launch_game "$folder"
  wait_for_game 60
  [ "$EXIT_STATUS" -ne 0 ] || session_fail "a missing sound file must give a non-zero exit status"
  [ ! -s "$folder/out.txt" ] || session_fail "no result line may follow a failure"
  grep -q "sounds/whoosh.mp3" "$folder/err.txt" ||
    session_fail "the error must name the file: $(cat "$folder/err.txt")"
  [ "$(wc -l <"$folder/err.txt")" -eq 1 ] ||
    session_fail "expected one error line: $(cat "$folder/err.txt")"
  echo "ok: missing sound under Wine: $(tr -d '\r' <"$folder/err.txt")" >&2
}

# Started by its full path from another folder, as a command prompt elsewhere starts it: the game
# finds its data beside it, plays and prints its result line there.
wine_elsewhere_session() {
  local folder elsewhere="$WINE_WORK/elsewhere"
  folder="$(zip_copy elsewhere-zip)"
  mkdir -p "$elsewhere"
  (cd "$elsewhere" && SDL_AUDIODRIVER=dummy timeout 180 wine "$folder/quarlen-fps.exe" \
    >"$elsewhere/out.txt" 2>"$elsewhere/err.txt") &
  SESSION_GAME_PID=$!
  start_exit_keystrokes --class quarlen-fps.exe
  wait_for_game 60
  [ "$EXIT_STATUS" -eq 0 ] ||
    session_fail "exit status $EXIT_STATUS started from another folder: $(cat "$elsewhere/err.txt")"
  check_result_line "$elsewhere/out.txt" crlf
  echo "ok: quarlen-fps.exe started by full path from another folder printed" \
    "$(tr -d '\r' <"$elsewhere/out.txt")" >&2
}

# Started as Explorer or a shortcut whose "Start in" is another folder starts it: it plays, ends
# with a zero exit status and shows no dialog.
wine_explorer_play_session() {
  local folder start_in="$WINE_WORK/start-in"
  folder="$(zip_copy explorer-zip)"
  mkdir -p "$start_in"
  launch_as_explorer "$folder" "$start_in" "$WINE_WORK/explorer-play.log"
  start_exit_keystrokes --class quarlen-fps.exe
  wait_for_game 60
  [ "$EXIT_STATUS" -eq 0 ] || session_fail "exit status $EXIT_STATUS started as from Explorer"
  echo "ok: quarlen-fps.exe started as from Explorer, elsewhere, played and exited with 0" >&2
}

# Started as from Explorer with a sound missing, nobody reads standard error: a dialog names the
# file, stays until the player closes it, and the exit status is non-zero.
wine_explorer_missing_sound_session() {
  local folder log="$WINE_WORK/explorer-missing.log" dialog=""
  folder="$(zip_copy explorer-missing-zip)"
  rm "$folder/sounds/whoosh.mp3"
  launch_as_explorer "$folder" "$WINE_WORK" "$log"
  for _ in $(seq 600); do
    dialog="$(dialog_windows "Quarlen FPS" | head -1)"
    [ -n "$dialog" ] && break
    kill -0 "$SESSION_GAME_PID" 2>/dev/null || session_fail "the game ended without a dialog"
    sleep 0.1
  done
  [ -n "$dialog" ] || session_fail "no error dialog appeared"
  sleep 1
  mkdir -p "$SCREENSHOTS"
  import -window root "$SCREENSHOTS/explorer-missing-sound.png"
  grep -q "L\"quarlen-fps: cannot open sound 'sounds/whoosh.mp3'[^\"]*\" L\"Static\"" "$log" ||
    session_fail "the dialog does not name sounds/whoosh.mp3"
  kill -0 "$SESSION_GAME_PID" 2>/dev/null || session_fail "the game did not wait for the dialog"
  xdotool windowfocus --sync "$dialog" key Return
  wait_for_game 30
  [ "$EXIT_STATUS" -ne 0 ] || session_fail "a missing sound file must give a non-zero exit status"
  echo "ok: missing sound started as from Explorer: a dialog named the file" \
    "($SCREENSHOTS/explorer-missing-sound.png), closed with Return, exit status $EXIT_STATUS" >&2
}

# What the zip holds: stripped programs whose debug information is in DEBUG_DIR, what the game
# loads, the licences and the README; not the icon files, which are in the executable.
check_zip() {
  local listing program
  listing="$(cmake -E tar tf "$GAME_ZIP")"
  for program in $(grep -E '\.(exe|dll)$' <<<"$listing"); do
    local file="$GAME_FOLDER/${program#*/}"
    ! x86_64-w64-mingw32-objdump -h "$file" | grep -q ' \.debug_' ||
      session_fail "$program keeps its debug information"
    x86_64-w64-mingw32-objdump -h "$file" | grep -q ' \.gnu_debuglink' ||
      session_fail "$program has no link to its debug file"
    [ -s "$DEBUG_DIR/${file##*/}.debug" ] || session_fail "no debug file for $program"
  done
  ! grep -qE '/icon\.(png|ico)$|\.debug$' <<<"$listing" ||
    session_fail "the zip holds files the game never loads: $(grep -E 'icon|debug$' <<<"$listing")"
  local needed
  for needed in README.txt LICENSES/quarlen-fps.txt LICENSES/font-Play-OFL-1.1.txt \
    LICENSES/SDL2.txt LICENSES/SDL2_image.txt LICENSES/SDL2_mixer.txt LICENSES/SDL2_ttf.txt \
    LICENSES/FreeType.txt LICENSES/HarfBuzz.txt LICENSES/mpg123.txt LICENSES/libstdc++-libgcc.txt \
    LICENSES/mingw-w64-winpthreads.txt LICENSES/common-licenses/GPL-3.txt \
    LICENSES/common-licenses/LGPL-2.1.txt \
    sounds/whoosh.mp3 fonts/orbitron_medium.ttf images/cockpit.png; do
    grep -qx "[^/]*/$needed" <<<"$listing" || session_fail "the zip lacks $needed"
  done
  grep -q "SIL OPEN FONT LICENSE Version 1.1" "$GAME_FOLDER/LICENSES/font-Play-OFL-1.1.txt" ||
    session_fail "the font's licence is not the OFL"
  grep -q "GCC RUNTIME LIBRARY EXCEPTION" "$GAME_FOLDER/LICENSES/libstdc++-libgcc.txt" ||
    session_fail "the GCC runtime's notice lacks its exception"
  echo "ok: the zip ($(stat -c %s "$GAME_ZIP") bytes) holds stripped programs, licences and README" >&2
}

# The version resource carries the project's version and names; the manifest declares system DPI
# awareness and the Windows versions the game is written for.
check_resources() {
  local exe="$GAME_FOLDER/quarlen-fps.exe" version resources manifest
  version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$GAME_BUILD/CMakeCache.txt")"
  resources="$(x86_64-w64-mingw32-windres -i "$exe" -O rc)"
  local value
  for value in "FileVersion\", \"$version\"" "ProductVersion\", \"$version\"" \
    'ProductName", "Quarlen FPS"' 'FileDescription", "Quarlen FPS"' 'CompanyName", "' \
    'LegalCopyright", "Copyright'; do
    grep -qF "VALUE \"$value" <<<"$resources" || session_fail "no version value $value"
  done
  grep -q "FILEVERSION ${version//./, }, 0" <<<"$resources" ||
    session_fail "the binary file version is not $version"
  manifest="$(strings -n 6 "$exe" | sed -n '/<assembly /,/<\/assembly>/p')"
  grep -q '<dpiAware[^>]*>true</dpiAware>' <<<"$manifest" ||
    session_fail "the manifest declares no system DPI awareness"
  local os
  for os in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
    1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
    grep -q "supportedOS Id=\"{$os}\"" <<<"$manifest" || session_fail "the manifest lacks OS $os"
  done
  echo "ok: quarlen-fps.exe carries version $version and its manifest" >&2
}

# A GUI program, so that a start from Explorer opens no console window, carrying the icon (an icon
# group, resource type 14) that Explorer and the window show.
check_executable() {
  local headers
  headers="$(x86_64-w64-mingw32-objdump -p "$GAME_FOLDER/quarlen-fps.exe")"
  grep -q "^Subsystem[[:space:]].*(Windows GUI)" <<<"$headers" ||
    session_fail "quarlen-fps.exe is not a GUI program"
  sed -n '/The .rsrc Resource Directory/,/^$/p' <<<"$headers" | grep -q "^0.. *Entry: ID: 0x00000e," ||
    session_fail "quarlen-fps.exe carries no icon"
  echo "ok: quarlen-fps.exe is a GUI program with its icon" >&2
}

test_windows() {
  source "$REPO_DIR/tests/e2e/session.sh"
  [ -f "$GAME_FOLDER/quarlen-fps.exe" ] || { echo "run $0 build first" >&2; return 1; }
  check_executable
  check_resources
  check_zip
  WINE_WORK="$(mktemp -d)"
  trap wine_cleanup EXIT
  ensure_wine_prefix
  # Not the 1280 x 720 the game falls back to, so that the display-size test sees Windows' answer.
  start_display 1600x900
  wine_unit_tests
  wine_gapless_mp3_check
  wine_play_session
  # Through Direct3D with vertical sync, as on a desktop with a graphics card.
  wine_play_session QUARLEN_PRESENT=vsync
  wine_missing_sound_session
  wine_elsewhere_session
  wine_explorer_play_session
  wine_explorer_missing_sound_session
}

case "${1:-}" in
  build) build ;;
  test) test_windows ;;
  *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac
