#!/usr/bin/env bash
# End-to-end runs of the real binary in a real window under Xvfb, driven by real keystrokes.
# Usage: run_e2e.sh <quarlen-fps binary> <game folder> <screenshot folder>
set -euo pipefail

BINARY="$1"
GAME_DIR="$2"
SHOTS_DIR="$3"
mkdir -p "$SHOTS_DIR"
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
start_session_work
WORK="$SESSION_WORK"

fail() { session_fail "$@"; }

make_game_copy() { copy_game "$BINARY" "$GAME_DIR" "$1"; }  # make_game_copy <name>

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

# Differing pixels of the odometer's value in two screenshots, at 1280 x 720.
odometer_changes() {  # odometer_changes <shot a> <shot b>
  compare -metric AE -crop 170x22+833+682 "$SHOTS_DIR/$1.png" "$SHOTS_DIR/$2.png" null: 2>&1 |
    cut -d' ' -f1
}

# Another X client takes the keyboard focus while flying: the flight waits under the exit
# confirmation (the odometer stands, the flight is not lost), still when the game has the focus
# again, until Escape resumes it.
focus_session() {
  start_display 1280x720
  local folder
  folder="$(make_game_copy focus)"
  launch "$folder"
  local game_window
  game_window="$(xdotool search --sync --onlyvisible --class quarlen-fps | head -1)"
  sleep 2
  xdotool key Return
  sleep 2
  screenshot "focus-flying-a"
  sleep 1
  screenshot "focus-flying-b"
  [ "$(odometer_changes focus-flying-a focus-flying-b)" -gt 0 ] ||
    fail "the odometer does not run while flying"

  xmessage -title away -geometry 200x60+0+0 "away" &
  local other_pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name away windowfocus ||
    fail "the other window did not show"
  sleep 1
  screenshot "focus-away-a"
  # Long enough for a flight left running to reach a rock now and then.
  sleep 8
  screenshot "focus-away-b"
  [ "$(odometer_changes focus-away-a focus-away-b)" -eq 0 ] ||
    fail "the odometer ran while another window had the focus"
  kill -0 "$SESSION_GAME_PID" 2>/dev/null || fail "the game ended while the player was away"
  # The exit panel's black body in the middle, the dimmed cockpit (no game-over screen) around.
  local panel cockpit
  panel="$(convert "$SHOTS_DIR/focus-away-b.png" -crop 40x10+620+300 +repage -format '%[fx:mean]' info:)"
  cockpit="$(convert "$SHOTS_DIR/focus-away-b.png" -crop 170x22+833+682 +repage -format '%[fx:mean]' info:)"
  awk -v p="$panel" -v c="$cockpit" 'BEGIN { exit !(p < 0.05 && c > 0.02) }' ||
    fail "expected the exit panel over the flight (panel $panel, cockpit $cockpit)"

  kill "$other_pid" 2>/dev/null || true
  xdotool windowfocus --sync "$game_window"
  sleep 1
  screenshot "focus-back-a"
  sleep 1
  screenshot "focus-back-b"
  [ "$(odometer_changes focus-back-a focus-back-b)" -eq 0 ] ||
    fail "coming back must not close the exit confirmation"

  xdotool key Escape
  sleep 1
  screenshot "focus-resumed-a"
  sleep 1
  screenshot "focus-resumed-b"
  [ "$(odometer_changes focus-resumed-a focus-resumed-b)" -gt 0 ] ||
    fail "Escape did not resume the flight"
  xdotool key Escape
  sleep 1
  xdotool key Return
  wait_for_game 15
  [ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after focus: $(cat "$folder/err.txt")"
  check_result_line "$folder/out.txt" lf
  echo "ok: the flight waited while another window had the focus"
  stop_display
}

play_session 1280x720
play_session 1920x1080
accelerated_session
missing_sound_session
focus_session
echo "screenshots in $SHOTS_DIR"
