#!/usr/bin/env bash
# Builds Hoverdrift (and its textures) into ./build and starts it there, where ./texture/ is.
# With no X display, it starts a virtual one (Xvfb) so the program still runs.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
hoverdrift_ensure_packages $HOVERDRIFT_RUN_PACKAGES

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOVERDRIFT_TESTS=OFF >/dev/null
cmake --build build

cd build
if [ -z "${DISPLAY:-}" ]; then
  hoverdrift_ensure_packages xvfb xauth
  echo "No X display: running in a virtual one (Xvfb). Set DISPLAY to see the window."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./hoverdrift "$@"
fi
exec ./hoverdrift "$@"
