#!/usr/bin/env bash
# The two ways of showing frames in a real window under Xvfb (Mesa's software OpenGL for the
# renderer): the presenters' own tests on the X11 driver, which compare screenshots of both with
# the frame composed, and the real binary forced to each.
# Usage: present_e2e.sh <quarlen-fps> <test_platform> <test_game> <game folder> <screenshot folder>
set -euo pipefail

BINARY="$1"
PLATFORM_TESTS="$2"
GAME_TESTS="$3"
GAME_DIR="$4"
SHOTS_DIR="$5"
mkdir -p "$SHOTS_DIR"
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
start_session_work
WORK="$SESSION_WORK"

make_game_copy() { copy_game "$BINARY" "$GAME_DIR" "$1"; }  # make_game_copy <name>

launch() {  # launch <folder> [NAME=value ...]
  local folder="$1"
  shift
  (cd "$folder" && env "$@" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ./quarlen-fps \
    >"$folder/out.txt" 2>"$folder/err.txt") &
  SESSION_GAME_PID=$!
}

brightness() {  # brightness <png>
  convert "$1" -format '%[fx:mean]' info:
}

presenter_tests() {
  (cd "$GAME_DIR" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1 \
    "$PLATFORM_TESTS" --gtest_brief=1 --gtest_filter='RendererPresenter*:WindowSurfacePresenter*') ||
    session_fail "the presenters' tests failed on X11"
  (cd "$GAME_DIR" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1 \
    "$GAME_TESTS" --gtest_brief=1 --gtest_filter='PresentWindow*:PresenterChoice*') ||
    session_fail "the presenter choice and resize tests failed on X11"
  echo "ok: presenters on X11"
}

# forced_session <mode>: the start screen shows, a flight starts and the exit is confirmed.
forced_session() {
  local mode="$1" folder shot
  folder="$(make_game_copy "$mode")"
  launch "$folder" QUARLEN_PRESENT="$mode"
  xdotool search --sync --onlyvisible --class quarlen-fps >/dev/null
  sleep 2
  shot="$SHOTS_DIR/start-$mode.png"
  import -window root "$shot"
  awk -v b="$(brightness "$shot")" 'BEGIN { exit !(b > 0.02) }' ||
    session_fail "no frame shown with QUARLEN_PRESENT=$mode"
  xdotool key Return
  sleep 1
  import -window root "$SHOTS_DIR/flying-$mode.png"
  xdotool key Escape
  sleep 1
  xdotool key Return
  wait_for_game 15
  [ "$EXIT_STATUS" -eq 0 ] || session_fail "exit status $EXIT_STATUS with $mode: $(cat "$folder/err.txt")"
  check_result_line "$folder/out.txt" lf
  echo "ok: QUARLEN_PRESENT=$mode printed $(cat "$folder/out.txt")"
}

wrong_mode_session() {
  local folder
  folder="$(make_game_copy wrong)"
  launch "$folder" QUARLEN_PRESENT=fast
  wait_for_game 15
  [ "$EXIT_STATUS" -ne 0 ] || session_fail "an unknown QUARLEN_PRESENT must fail"
  [ ! -s "$folder/out.txt" ] || session_fail "no result line may follow a failure"
  [ "$(wc -l <"$folder/err.txt")" -eq 1 ] && grep -q "QUARLEN_PRESENT" "$folder/err.txt" ||
    session_fail "expected one error line naming QUARLEN_PRESENT: $(cat "$folder/err.txt")"
  echo "ok: unknown mode reported: $(cat "$folder/err.txt")"
}

start_display 1280x720
presenter_tests
forced_session vsync
forced_session surface
wrong_mode_session
stop_display
