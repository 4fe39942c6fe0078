# Shared by the end-to-end runs of the packages (sourced): a private Xvfb display, a game process
# waited for with a time limit, and the checks of its result line.

SESSION_XVFB_PID=""
SESSION_GAME_PID=""

session_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

session_cleanup() {
  [ -n "$SESSION_GAME_PID" ] && kill "$SESSION_GAME_PID" 2>/dev/null
  [ -n "$SESSION_XVFB_PID" ] && kill "$SESSION_XVFB_PID" 2>/dev/null
  SESSION_GAME_PID=""
  SESSION_XVFB_PID=""
  true
}

# start_session_work: a scratch folder in SESSION_WORK, removed with the display and the game
# when the script exits.
start_session_work() {
  SESSION_WORK="$(mktemp -d)"
  trap 'session_cleanup; rm -rf "$SESSION_WORK"' EXIT
}

# copy_game <binary> <game folder> <name>: a copy of the game folder in the session's scratch
# folder, so that a run can take files away from its copy; prints the copy's path.
copy_game() {
  local copy="$SESSION_WORK/game-$3"
  mkdir -p "$copy"
  cp -r "$2/images" "$2/sounds" "$2/fonts" "$copy/"
  cp "$1" "$copy/quarlen-fps"
  echo "$copy"
}

start_display() {  # start_display <WxH>
  # Xvfb picks a free display itself and writes its number: a number chosen here could belong to
  # another server, whose answers would then be taken for this one's.
  local number_file
  number_file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  SESSION_XVFB_PID=$!
  for _ in $(seq 100); do
    if [ -s "$number_file" ] && grep -q '^[0-9][0-9]*$' "$number_file"; then
      export DISPLAY=":$(cat "$number_file")"
      rm -f "$number_file"
      xdpyinfo >/dev/null 2>&1 || session_fail "Xvfb on $DISPLAY does not answer"
      return
    fi
    kill -0 "$SESSION_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number_file"
  session_fail "Xvfb did not start"
}

stop_display() {
  kill "$SESSION_XVFB_PID" 2>/dev/null || true
  wait "$SESSION_XVFB_PID" 2>/dev/null || true
  SESSION_XVFB_PID=""
}

# wait_for_game <seconds>: waits for the process in SESSION_GAME_PID; sets EXIT_STATUS.
wait_for_game() {
  for _ in $(seq $(($1 * 10))); do
    if ! kill -0 "$SESSION_GAME_PID" 2>/dev/null; then
      set +e
      wait "$SESSION_GAME_PID"
      EXIT_STATUS=$?
      set -e
      SESSION_GAME_PID=""
      return
    fi
    sleep 0.1
  done
  session_fail "the game did not exit within $1 s"
}

# start_exit_keystrokes <xdotool search arguments...>: once the game's window shows, starts a
# flight with Return, asks to leave with Escape and confirms with Return.
start_exit_keystrokes() {
  timeout 120 xdotool search --sync --onlyvisible "$@" >/dev/null ||
    session_fail "no game window appeared"
  sleep 2
  xdotool key Return
  sleep 2
  xdotool key Escape
  sleep 1
  xdotool key Return
}

# check_result_line <file> <line end: lf or crlf>: exactly one result line, ended as given.
check_result_line() {
  local file="$1" ending="$2"
  [ "$(wc -l <"$file")" -eq 1 ] || session_fail "expected one line on stdout, got: $(cat "$file")"
  tr -d '\r' <"$file" | grep -Eq "^\{'duration': [0-9]+\.[0-9]+(e[-+]?[0-9]+)?\}$" ||
    session_fail "unexpected result line: $(cat "$file")"
  local returns
  returns="$(tr -cd '\r' <"$file" | wc -c)"
  case "$ending" in
    lf) [ "$returns" -eq 0 ] || session_fail "the result line must end in a bare line feed" ;;
    crlf) [ "$returns" -eq 1 ] && [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' ')" = 0d0a ] ||
      session_fail "the result line must end in CR LF" ;;
  esac
}
