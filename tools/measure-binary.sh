#!/usr/bin/env bash
# Measures the real game binary from outside, as a player meets it: launch to first frame, frame
# intervals and CPU while flying, and the share of the window each frame shows, under Xvfb at
# 1920x1080 and 3840x2160. A probe loaded with LD_PRELOAD notes the time of every present; the
# game is driven with real keystrokes (Return to start, Escape and Return to leave). Several game
# folders can be given, e.g. an older build beside this one: their runs alternate, so that both
# meet the same machine.
#
#   tools/measure-binary.sh [-r runs] [-s seconds] [-z 1920x1080,3840x2160] [-l] [-f floor]
#                           game-folder...
#
# -l times the launch alone: each run starts the game, notes its first frame and closes it (as
# the window system closes a window), then prints the median of every program at every size.
# -f also times the floor program (build/bench/quarlen_start_floor: the platform started as the
# game starts it, one black frame in the same window) the same way, its runs alternating with
# the game's.
#
# Linux only. Pacing needs an otherwise idle machine: each run prints the load before it.
set -euo pipefail

runs=2
seconds=10
sizes=1920x1080,3840x2160
launch_only=false
floor=""
while getopts "r:s:z:lf:" option; do
  case "$option" in
  r) runs=$OPTARG ;;
  s) seconds=$OPTARG ;;
  z) sizes=$OPTARG ;;
  l) launch_only=true ;;
  f) floor=$(cd "$(dirname "$OPTARG")" && pwd)/$(basename "$OPTARG") ;;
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

# first_present_ms LOG STARTED: milliseconds from STARTED (ns) to the first present in LOG
first_present_ms() {
  for _ in $(seq 500); do
    [ -s "$1" ] && break
    sleep 0.01
  done
  [ -s "$1" ] || { echo "measure-binary: nothing was shown" >&2; exit 1; }
  echo $((($(head -n1 "$1" | cut -d' ' -f1) - $2) / 1000000))
}

# The floor program, timed as the game is: prints its launch line.
measure_floor() {
  local size="$1" log="$work/presents" started
  : >"$log"
  started=$(now_ns)
  env QUARLEN_PRESENT_LOG="$log" LD_PRELOAD="$probe" SDL_AUDIODRIVER=dummy "$floor" \
    >"$work/stdout" 2>"$work/stderr" || {
    echo "measure-binary: the floor program failed: $(cat "$work/stderr")" >&2
    exit 1
  }
  echo "launch $size first_frame_ms=$(first_present_ms "$log" "$started") folder=floor"
}

# The game's launch alone: started, its first frame noted, then closed as the window system
# closes a window (SIGTERM reaches SDL as a quit request).
measure_launch() {
  local folder="$1" size="$2" log="$work/presents" started
  : >"$log"
  started=$(now_ns)
  (cd "$folder" && exec env QUARLEN_PRESENT_LOG="$log" LD_PRELOAD="$probe" SDL_AUDIODRIVER=dummy \
    ./quarlen-fps >"$work/stdout" 2>"$work/stderr") &
  local game=$!
  local first_ms
  first_ms=$(first_present_ms "$log" "$started")
  kill -TERM "$game"
  wait "$game" || { echo "measure-binary: the game failed: $(cat "$work/stderr")" >&2; exit 1; }
  grep -q "^{'duration': " "$work/stdout" || { echo "measure-binary: no result line" >&2; exit 1; }
  echo "launch $size first_frame_ms=$first_ms folder=$folder"
}

# Medians of the launch lines on standard input, by size and program.
launch_medians() {
  awk '$1 == "launch" {
      split($3, ms, "="); key = $2 " " $4; n[key]++; value[key, n[key]] = ms[2]
    }
    END {
      for (key in n) {
        count = n[key]
        for (i = 1; i <= count; i++) sorted[i] = value[key, i]
        for (i = 2; i <= count; i++) {  # insertion sort: a handful of runs
          v = sorted[i]; j = i - 1
          while (j > 0 && sorted[j] > v) { sorted[j + 1] = sorted[j]; j-- }
          sorted[j + 1] = v
        }
        median = count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
        printf "median %s first_frame_ms=%s runs=%d\n", key, median, count
      }
    }' | sort
}

if $launch_only; then
  IFS=, read -r -a size_list <<<"$sizes"
  lines="$work/launches"
  : >"$lines"
  for size in "${size_list[@]}"; do
    start_xvfb "$size"
    for run in $(seq "$runs"); do
      echo "# $size run $run; $(uptime)"
      if [ -n "$floor" ]; then
        measure_floor "$size" | tee -a "$lines"
      fi
      for folder in "$@"; do
        measure_launch "$(cd "$folder" && pwd)" "$size" | tee -a "$lines"
      done
    done
    stop_xvfb
  done
  launch_medians <"$lines"
  exit 0
fi

IFS=, read -r -a size_list <<<"$sizes"
for size in "${size_list[@]}"; do
  start_xvfb "$size"
  for run in $(seq "$runs"); do
    if [ -n "$floor" ]; then
      measure_floor "$size"
    fi
    for folder in "$@"; do
      echo "# $size run $run; $(uptime)"
      measure_run "$(cd "$folder" && pwd)" "$size"
    done
  done
  stop_xvfb
done
