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

numbers=$(mktemp)
trap 'stop_xvfb; rm -f "$numbers"' EXIT

for size in 1920x1080 3840x2160; do
    # Xvfb picks a free display itself and writes its number: other servers on this machine are
    # never touched.
    : >"$numbers"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$numbers" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        if [[ -s "$numbers" ]]; then
            break
        fi
        sleep 0.1
    done
    if [[ ! -s "$numbers" ]]; then
        echo "measure-feel: Xvfb did not start" >&2
        exit 1
    fi
    display=:$(head -n1 "$numbers")
    for run in $(seq "$runs"); do
        echo "# $size run $run; $(uptime)"
        (cd "$build/game" && DISPLAY=$display SDL_AUDIODRIVER=dummy "$bench")
    done
    stop_xvfb
done
