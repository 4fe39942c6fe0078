#!/usr/bin/env bash
# Installs what is missing, builds the game and its assets, and starts it from its game folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_missing_packages play
build_game -DQUARLEN_BUILD_TESTS=OFF -DQUARLEN_BUILD_BENCH=OFF
cd "$BUILD_DIR/game"
exec ./quarlen-fps
