#!/usr/bin/env bash
# Makes docs/flight.gif, the README's moving picture, from frames of the real program: builds the
# program and the recorder into ./build, lets tools/record_flight.cpp have the program replay the
# flight recorded in docs/flight.txt on an X server of its own and draw its frames, 30 a second
# (--replay FILE --frames DIR), and turns the first seconds of them, the take-off and the first
# turn, into an animated GIF with ImageMagick: every third frame, shown at twice the flight's pace.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
hoverdrift_ensure_packages $HOVERDRIFT_RUN_PACKAGES $HOVERDRIFT_TEST_PACKAGES $HOVERDRIFT_DOCS_PACKAGES

size=320        # pixels, the GIF's width and height (the window is 600)
colours=80      # one palette for all frames, so that what stands still stays the same
delay=5         # hundredths of a second a frame: twice the pace of the recording
out=docs/flight.gif
limit=$((2 * 1024 * 1024))  # bytes
flight=docs/flight.txt
step=3          # every third of the 30 frames a second: 10 a second of flight
seconds=14      # of the flight: the take-off and the first turn

# The recorder is built with the tests: named on, whatever tools/run.sh left in the cache.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOVERDRIFT_TESTS=ON \
  -DHOVERDRIFT_SANITIZE=OFF -DHOVERDRIFT_FUZZ=OFF >/dev/null
cmake --build build --target hoverdrift textures record_flight

frames=build/animation-frames
rm -rf "$frames"
mkdir -p "$frames"
build/tests/record_flight "$PWD/build/hoverdrift" "$PWD/build" "$PWD/$flight" "$PWD/$frames"

# Debian's ImageMagick 6 names its convert convert-im6.q16 as well; ImageMagick 7 calls it magick.
if command -v magick >/dev/null; then
  convert=(magick)
elif command -v convert-im6.q16 >/dev/null; then
  convert=(convert-im6.q16)
else
  convert=(convert)
fi

every=("$frames"/frame-*.png)
all=()
for ((i = 0; i < ${#every[@]} && i < seconds * 30; i += step)); do
  all+=("${every[$i]}")
done
sample=()
for ((i = 0; i < ${#all[@]}; i += 10)); do
  sample+=("${all[$i]}")
done
"${convert[@]}" "${sample[@]}" -resize "${size}x${size}" -append -colors "$colours" \
  -unique-colors "$frames/palette.png"
"${convert[@]}" -delay "$delay" -loop 0 "${all[@]}" -resize "${size}x${size}" +dither \
  -remap "$frames/palette.png" -layers Optimize "$out"

bytes=$(stat -c %s "$out")
echo "Wrote $out: ${#all[@]} frames, $bytes bytes"
if [ "$bytes" -ge "$limit" ]; then
  echo "$out is 2 MB or more: fewer frames, colours or pixels" >&2
  exit 1
fi
