#!/usr/bin/env bash
# Draws the icon data/hoverdrift.png again from the program's own helicopter model, with the
# textures the build makes: builds make_icon into ./build and runs it (in a virtual X display,
# Xvfb, when there is none). Commit the new icon when the model or a texture has changed;
# test_icon fails until the committed icon matches what the model draws.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
hoverdrift_ensure_packages $HOVERDRIFT_RUN_PACKAGES

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOVERDRIFT_SANITIZE=OFF \
  -DHOVERDRIFT_FUZZ=OFF >/dev/null
cmake --build build --target make_icon textures

if [ -z "${DISPLAY:-}" ]; then
  hoverdrift_ensure_packages xvfb xauth
  xvfb-run -a -s "-screen 0 1280x1024x24" build/tools/make_icon build/texture data/hoverdrift.png
else
  build/tools/make_icon build/texture data/hoverdrift.png
fi
echo "Wrote data/hoverdrift.png"
