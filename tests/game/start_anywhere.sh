#!/usr/bin/env bash
# The real binary started from anywhere, under Xvfb with real keystrokes: from the root folder with
# its data beside it, installed (<prefix>/lib/games/quarlen-fps beside <prefix>/share/games), and
# as a desktop launcher starts it, with standard error read by nobody, where a fatal error must
# show in a dialog.
# Usage: start_anywhere.sh <quarlen-fps binary> <game folder> <screenshot folder>
set -euo pipefail

BINARY="$(readlink -f "$1")"
GAME_DIR="$(readlink -f "$2")"
SHOTS_DIR="$3"
mkdir -p "$SHOTS_DIR"
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/session.sh"
start_session_work
WORK="$SESSION_WORK"

launch_from_root() {  # launch_from_root <binary> <stdout> <stderr>
  (cd / && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$1" >"$2" 2>"$3") &
  SESSION_GAME_PID=$!
}

# play_from_root <name> <binary>: started from /, it shows its start screen, flies and prints.
play_from_root() {
  local name="$1" binary="$2"
  launch_from_root "$binary" "$WORK/$name.out" "$WORK/$name.err"
  start_exit_keystrokes --class quarlen-fps
  wait_for_game 20
  [ "$EXIT_STATUS" -eq 0 ] || session_fail "$name: exit status $EXIT_STATUS: $(cat "$WORK/$name.err")"
  check_result_line "$WORK/$name.out" lf
  echo "ok: $name, started from /, printed $(cat "$WORK/$name.out")"
}

# A copy of the binary (its folder is where the file really is, so a link would not do) under a
# prefix, with links to the data in the installed data folder.
installed_binary() {
  local prefix="$WORK/prefix"
  mkdir -p "$prefix/lib/games/quarlen-fps" "$prefix/share/games/quarlen-fps"
  cp "$BINARY" "$prefix/lib/games/quarlen-fps/quarlen-fps"
  local assets
  for assets in images sounds fonts; do
    ln -s "$GAME_DIR/$assets" "$prefix/share/games/quarlen-fps/$assets"
  done
  echo "$prefix/lib/games/quarlen-fps/quarlen-fps"
}

# The top-level windows named NAME narrower than the screen: a dialog, not the game's own window.
# (xdotool's search does not see SDL's dialog, which has no window class; xwininfo lists it.)
dialog_windows() {
  local screen_width
  screen_width="$(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x.*/\1/p')"
  xwininfo -root -children | sed -n "s/^ *\(0x[0-9a-f]*\) \"$1\": .*  \([0-9]*\)x[0-9]*+.*/\1 \2/p" |
    while read -r window width; do
      [ "$width" -lt "$screen_width" ] && echo "$window"
    done
  true
}

# A desktop launcher's standard error reaches no one the player sees (here /dev/null): a missing
# sound shows its line in a dialog, which waits for the player, and the exit status is non-zero.
missing_sound_dialog() {
  local folder="$WORK/missing"
  mkdir -p "$folder"
  cp -r "$GAME_DIR/images" "$GAME_DIR/sounds" "$GAME_DIR/fonts" "$folder/"
  cp "$BINARY" "$folder/quarlen-fps"
  rm "$folder/sounds/whoosh.mp3"
  launch_from_root "$folder/quarlen-fps" /dev/null /dev/null
  local dialog=""
  for _ in $(seq 200); do
    dialog="$(dialog_windows "Quarlen FPS" | head -1)"
    [ -n "$dialog" ] && break
    kill -0 "$SESSION_GAME_PID" 2>/dev/null || session_fail "the game ended without a dialog"
    sleep 0.1
  done
  [ -n "$dialog" ] || session_fail "no error dialog appeared"
  sleep 0.5
  import -window root "$SHOTS_DIR/missing-sound-dialog.png"
  kill -0 "$SESSION_GAME_PID" 2>/dev/null || session_fail "the game did not wait for the dialog"
  xdotool windowfocus --sync "$dialog" key Return
  wait_for_game 10
  [ "$EXIT_STATUS" -ne 0 ] || session_fail "a missing sound file must give a non-zero exit status"
  echo "ok: missing sound with standard error unread: a dialog" \
    "($SHOTS_DIR/missing-sound-dialog.png), closed with Return, exit status $EXIT_STATUS"
}

start_display 1280x720
play_from_root "build folder" "$BINARY"
play_from_root "installed layout" "$(installed_binary)"
missing_sound_dialog
stop_display
