#!/usr/bin/env bash
# Measures the game's sound mix, as a player hears it: first every sound file on its own (length,
# offset, loudest 50 ms window and its level at the game's volume, loop seam, spectrum above
# 4 kHz), then a scripted flight of the real game binary under Xvfb, recorded with SDL's disk audio
# driver: Return starts the flight, clicks fire at intervals across the screen while cruising and
# at full throttle (Shift held), and the report gives the flight's background level and each
# shot's loudest window above it (and marks the shots that hit and exploded an asteroid). Each
# shot is aimed at the largest asteroid the screen shows, led by its motion.
#
#   tools/measure-mix.sh [-n shots] [game-folder]
#
# Needs Xvfb, xdotool, ImageMagick's import and a C++ compiler with the SDL2, SDL2_mixer and
# SDL2_image headers (all present where the game builds and its end-to-end tests run). Linux only.
set -euo pipefail

shots=12
while getopts "n:" option; do
  case "$option" in
  n) shots=$OPTARG ;;
  *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="$(cd "${1:-$root/build/game}" && pwd)"

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  if [ -n "${MEASURE_MIX_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

report="$work/mix_report"
finder="$work/rock_finder"
# shellcheck disable=SC2046
c++ -std=c++20 -O2 $(pkg-config --cflags sdl2 SDL2_mixer) "$root/tools/measure/mix_report.cpp" \
  -o "$report" $(pkg-config --libs sdl2 SDL2_mixer)
# shellcheck disable=SC2046
c++ -std=c++20 -O2 $(pkg-config --cflags sdl2 SDL2_image) "$root/tools/measure/rock_finder.cpp" \
  -o "$finder" $(pkg-config --libs sdl2 SDL2_image)

echo "== the sound files, decoded as the game's mixer decodes them"
"$report" files "$folder"

echo
echo "== a recorded flight"
# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "measure-mix: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

raw="$work/mix.raw"
events="$work/events"
(cd "$folder" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" \
  ./quarlen-fps >"$work/stdout" 2>"$work/stderr") &
game_pid=$!
timeout 60 xdotool search --sync --onlyvisible --class quarlen-fps >/dev/null

# A digest of the score panel's pixels (at 1280x720).
score_line() { convert "$1" -crop 300x50+488+618 +repage -format '%#' info:; }

# Each event is noted with the recording's size at that moment: its place in the mix.
note() { echo "$1 $(stat -c %s "$raw")" >>"$events"; }

sleep 2
note start
xdotool key Return
sleep 3
for shot in $(seq "$shots"); do
  # The second half of the shots is fired at full throttle.
  [ "$shot" -eq $((shots / 2 + 1)) ] && { xdotool keydown shift; sleep 3; }
  # Aim at the largest asteroid in sight, so that some shots hit; else around the centre.
  # Two looks at it a moment apart lead the shot by its motion, as far again as the aim takes.
  import -window root "$work/before.png"
  import -window root "$work/screen.png"
  target=$("$finder" "$work/before.png" "$work/screen.png" 1.2)
  [ -n "$target" ] || target="$((440 + (shot * 97) % 400)) $((260 + (shot * 61) % 200))"
  # shellcheck disable=SC2086
  xdotool mousemove $target
  sleep 0.05
  at=$(stat -c %s "$raw")
  echo "shot $at" >>"$events"
  xdotool click 1
  sleep 0.5
  # A hit is known by the score line, which changes only then.
  import -window root "$work/after.png"
  if [ "$(score_line "$work/screen.png")" != "$(score_line "$work/after.png")" ]; then
    echo "hit $at" >>"$events"
  fi
  sleep 1.1
done
xdotool keyup shift
sleep 1
xdotool key Escape
sleep 0.5
xdotool key Return
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
wait "$game_pid" 2>/dev/null || true
game_pid=""
"$report" record "$raw" "$events"
