#!/usr/bin/env bash
# Measures what a player feels: launch to first frame, frame pacing while flying and CPU on the
# game-over screen, with the real flight loop in a real window under Xvfb at 1920x1080 and
# 3840x2160. Each run is preceded by the machine's load (uptime): pacing needs an idle machine.
#
#   tools/measure-feel.sh [build folder] [runs per size]
#
# The build folder (default: build) must hold bench/quarlen_feel_bench and game/ with the assets.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-2}
bench="$build/bench/quarlen_feel_bench"
display=:97

if [[ ! -x "$bench" ]]; then
    echo "measure-feel: $bench is missing; build the target quarlen_feel_bench" >&2
    exit 1
fi

xvfb_pid=""
stop_xvfb() {
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    fi
}
trap stop_xvfb EXIT

for size in 1920x1080 3840x2160; do
    Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        if DISPLAY=$display xdpyinfo >/dev/null 2>&1; then
            break
        fi
        sleep 0.1
    done
    for run in $(seq "$runs"); do
        echo "# $size run $run; $(uptime)"
        (cd "$build/game" && DISPLAY=$display SDL_AUDIODRIVER=dummy "$bench")
    done
    stop_xvfb
done
