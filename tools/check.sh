#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit tests, the end-to-end
# runs under Xvfb, and a build of the example host against the installed package.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_missing_packages
build_game -DQUARLEN_BUILD_TESTS=ON
(cd "$BUILD_DIR" && ctest --output-on-failure -j2)

# A host program finds the installed library with find_package and links it.
cmake --install "$BUILD_DIR" --prefix "$BUILD_DIR/install" >/dev/null
cmake -S "$REPO_DIR/examples/host" -B "$BUILD_DIR/example-host" \
  -DCMAKE_PREFIX_PATH="$BUILD_DIR/install" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD_DIR/example-host" -j"$(nproc)" >/dev/null
echo "example host built: $BUILD_DIR/example-host/quarlen-host"
