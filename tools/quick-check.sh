#!/usr/bin/env bash
# The check to run before every commit: one build tree, the unit tests, a few minutes after a
# change. The full check (check.sh) adds the end-to-end runs, clang-tidy, a sanitized tree with
# the destination switches on and the portable pixel arithmetic.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_missing_packages check
step build build_game -DQUARLEN_BUILD_TESTS=ON
step "unit tests" bash -c "cd '$BUILD_DIR' && ctest --output-on-failure -j$JOBS -L unit"
