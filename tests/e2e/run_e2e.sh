#!/usr/bin/env bash
# End-to-end runs of the real binary in a real window under Xvfb, driven by real keystrokes.
# Usage: run_e2e.sh <quarlen-fps binary> <game folder> <screenshot folder>
set -euo pipefail

BINARY="$1"
GAME_DIR="$2"
SHOTS_DIR="$3"
mkdir -p "$SHOTS_DIR"
WORK="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
cleanup() {
  session_cleanup
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { session_fail "$@"; }

# Copies the game folder, so that a test can take files away from its copy.
make_game_copy() {
  local copy="$WORK/game-$1"
  mkdir -p "$copy"
  cp -r "$GAME_DIR/images" "$GAME_DIR/sounds" "$GAME_DIR/fonts" "$copy/"
  cp "$BINARY" "$copy/quarlen-fps"
  echo "$copy"
}

launch() {  # launch <folder> [NAME=value ...]: starts the game there with the extra environment
  local folder="$1"
  shift
  (cd "$folder" && env "$@" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ./quarlen-fps \
    >"$folder/out.txt" 2>"$folder/err.txt") &
  SESSION_GAME_PID=$!
}

screenshot() {  # screenshot <name>
  import -window root "$SHOTS_DIR/$1.png"
}

play_session() {  # play_session <WxH>
  local size="$1"
  start_display "$size"
  local folder
  folder="$(make_game_copy "$size")"
  launch "$folder"
  xdotool search --sync --onlyvisible --class quarlen-fps >/dev/null
  sleep 2
  screenshot "start-$size"
  xdotool key Return
  sleep 2
  # Hold the throttle for a moment so that the frame shows streaking stars.
  xdotool keydown shift; sleep 1; xdotool keyup shift
  screenshot "flying-$size"
  xdotool key Escape
  sleep 1
  screenshot "exit-$size"
  xdotool key Return
  wait_for_game 15
  [ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS at $size: $(cat "$folder/err.txt")"
  check_result_line "$folder/out.txt" lf
  echo "ok: $size run printed $(cat "$folder/out.txt")"
  stop_display
}

# With the window surface presented through SDL's own renderer the frames must still show.
accelerated_session() {
  start_display 1280x720
  local folder
  folder="$(make_game_copy accelerated)"
  launch "$folder" SDL_FRAMEBUFFER_ACCELERATION=1
  xdotool search --sync --onlyvisible --class quarlen-fps >/dev/null
  local brightness=0
  for _ in $(seq 20); do
    sleep 0.5
    screenshot "start-accelerated"
    brightness="$(convert "$SHOTS_DIR/start-accelerated.png" -format '%[fx:mean]' info:)"
    awk -v b="$brightness" 'BEGIN { exit !(b > 0.02) }' && break
  done
  awk -v b="$brightness" 'BEGIN { exit !(b > 0.02) }' ||
    fail "no frame shown with framebuffer acceleration (mean brightness $brightness)"
  xdotool key Return
  sleep 1
  xdotool key Escape
  sleep 1
  xdotool key Return
  wait_for_game 15
  [ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS with acceleration: $(cat "$folder/err.txt")"
  echo "ok: frames shown with framebuffer acceleration, run printed $(cat "$folder/out.txt")"
  stop_display
}

missing_sound_session() {
  start_display 1280x720
  local folder
  folder="$(make_game_copy missing)"
  rm "$folder/sounds/whoosh.mp3"
  launch "$folder"
  wait_for_game 20
  [ "$EXIT_STATUS" -ne 0 ] || fail "a missing sound file must give a non-zero exit status"
  [ ! -s "$folder/out.txt" ] || fail "no result line may be printed after a failure"
  grep -q "sounds/whoosh.mp3" "$folder/err.txt" || fail "the error must name the file: $(cat "$folder/err.txt")"
  [ "$(wc -l <"$folder/err.txt")" -eq 1 ] || fail "expected one error line: $(cat "$folder/err.txt")"
  echo "ok: missing sound reported: $(cat "$folder/err.txt")"
  stop_display
}

play_session 1280x720
play_session 1920x1080
accelerated_session
missing_sound_session
echo "screenshots in $SHOTS_DIR"
