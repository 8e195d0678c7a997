#!/usr/bin/env bash
# Builds Hoverdrift (and its textures) into ./build and starts it there, where ./texture/ is.
# With no X display, it starts a virtual one (Xvfb) so the program still runs.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
hoverdrift_ensure_packages $HOVERDRIFT_RUN_PACKAGES

# Every option this build needs is named: the folder is shared with tools/test.sh, which turns
# the tests on, and CMake's cache would otherwise keep whatever ran last.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOVERDRIFT_TESTS=OFF \
  -DHOVERDRIFT_SANITIZE=OFF -DHOVERDRIFT_TSAN=OFF -DHOVERDRIFT_FUZZ=OFF >/dev/null
# HOVERDRIFT_CONFIGURE_ONLY=1 stops here: the scripts' own test runs their configurations alone.
[ "${HOVERDRIFT_CONFIGURE_ONLY:-0}" = "1" ] && exit 0
cmake --build build

cd build
if [ -z "${DISPLAY:-}" ]; then
  hoverdrift_ensure_packages xvfb xauth
  echo "No X display: running in a virtual one (Xvfb). Set DISPLAY to see the window."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./hoverdrift "$@"
fi
exec ./hoverdrift "$@"
