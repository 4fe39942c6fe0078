#!/usr/bin/env bash
# Measures the real game binary from outside, as a player meets it: launch to first frame, frame
# intervals and CPU while flying, and the share of the window each frame shows, under Xvfb at
# 1920x1080 and 3840x2160. A probe loaded with LD_PRELOAD notes the time of every present; the
# game is driven with real keystrokes (Return to start, Escape and Return to leave). Several game
# folders can be given, e.g. an older build beside this one: their runs alternate, so that both
# meet the same machine.
#
#   tools/measure-binary.sh [-r runs] [-s seconds] [-z 1920x1080,3840x2160] game-folder...
#
# Linux only. Pacing needs an otherwise idle machine: each run prints the load before it.
set -euo pipefail

runs=2
seconds=10
sizes=1920x1080,3840x2160
while getopts "r:s:z:" option; do
  case "$option" in
  r) runs=$OPTARG ;;
  s) seconds=$OPTARG ;;
  z) sizes=$OPTARG ;;
  *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || set -- "$(dirname "$0")/../build/game"

work=$(mktemp -d)
xvfb_pid=""
stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}
trap 'stop_xvfb; rm -rf "$work"' EXIT

probe="$work/present_probe.so"
# shellcheck disable=SC2046
c++ -std=c++20 -O2 -shared -fPIC $(pkg-config --cflags sdl2) \
  "$(dirname "$0")/measure/present_probe.cpp" -o "$probe" -ldl

now_ns() { date +%s%N; }

cpu_ticks() {  # user and system time of the whole process, in clock ticks
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

start_xvfb() {
  local numbers="$work/display"
  : >"$numbers"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$numbers" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$numbers" ] && break
    sleep 0.1
  done
  [ -s "$numbers" ] || { echo "measure-binary: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$numbers")"
}

# presents_between LOG FROM TO: the lines of the presents noted in that stretch of time
presents_between() {
  awk -v from="$2" -v to="$3" '$1 >= from && $1 <= to' "$1"
}

# One run of one game folder: prints its launch and pace lines.
measure_run() {
  local folder="$1" size="$2" log="$work/presents"
  local width=${size%x*} height=${size#*x}
  : >"$log"
  local started
  started=$(now_ns)
  (cd "$folder" && exec env QUARLEN_PRESENT_LOG="$log" LD_PRELOAD="$probe" SDL_AUDIODRIVER=dummy \
    ./quarlen-fps >"$work/stdout" 2>"$work/stderr") &
  local game=$!
  for _ in $(seq 200); do
    [ -s "$log" ] && break
    sleep 0.01
  done
  local first
  first=$(head -n1 "$log" | cut -d' ' -f1)
  sleep 1
  xdotool key Return
  sleep 1
  local from ticks_from to ticks_to
  from=$(now_ns)
  ticks_from=$(cpu_ticks "$game")
  sleep "$seconds"
  to=$(now_ns)
  ticks_to=$(cpu_ticks "$game")
  xdotool key Escape
  sleep 0.3
  xdotool key Return
  wait "$game" || { echo "measure-binary: the game failed: $(cat "$work/stderr")" >&2; exit 1; }
  grep -q "^{'duration': " "$work/stdout" || { echo "measure-binary: no result line" >&2; exit 1; }

  echo "launch $size first_frame_ms=$(((first - started) / 1000000)) folder=$folder"
  local stretch="$work/stretch"
  presents_between "$log" "$from" "$to" >"$stretch"
  local frames shown_pct cpu_pct
  frames=$(wc -l <"$stretch")
  shown_pct=$(awk -v pixels=$((width * height)) '{ shown += $2 } END { printf "%.0f", 100 * shown / NR / pixels }' "$stretch")
  cpu_pct=$(((ticks_to - ticks_from) * 100 / $(getconf CLK_TCK) / seconds))
  awk 'NR > 1 { printf "%.3f\n", ($1 - last) / 1e6 } { last = $1 }' "$stretch" | sort -n | awk \
    -v size="$size" -v frames="$frames" -v cpu="$cpu_pct" -v shown="$shown_pct" -v folder="$folder" '
    { interval[NR] = $1; if ($1 > 17.5) late++ }
    END {
      printf "pace %s median_ms=%.2f p99_ms=%.2f max_ms=%.2f frames=%d late=%d cpu_pct=%d shown_pct=%d folder=%s\n",
        size, interval[int((NR + 1) / 2)], interval[int(NR * 0.99 + 0.5)], interval[NR], frames,
        late + 0, cpu, shown, folder
    }'
}

IFS=, read -r -a size_list <<<"$sizes"
for size in "${size_list[@]}"; do
  start_xvfb "$size"
  for run in $(seq "$runs"); do
    for folder in "$@"; do
      echo "# $size run $run; $(uptime)"
      measure_run "$(cd "$folder" && pwd)" "$size"
    done
  done
  stop_xvfb
done
