#!/bin/sh
# Fuzzes the BMP decoder or the reader of recorded flights: fuzz/run.sh SECONDS [dib|flight]
#
# Builds the target (fuzz_dib unless `flight` is named: fuzz_flight) with clang (libFuzzer, ASan,
# UBSan) in build-fuzz/, writes its seeds (the decode tests' fixtures; a recording with an event of
# every kind and the same cut short, and docs/flight.txt), and fuzzes for SECONDS seconds in one
# process per core (HOVERDRIFT_FUZZ_JOBS sets another number). The growing corpus, the log and
# every crash, hang, leak or out-of-memory input land in fuzz/findings/TARGET/, which git ignores.
# The BMP Suite images, when they sit beside the project, are read in place as more seeds of the
# decoder.
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 SECONDS [dib|flight]" >&2
  exit 2
fi
seconds=$1
target=${2:-dib}
case $target in
  dib | flight) ;;
  *)
    echo "usage: $0 SECONDS [dib|flight]" >&2
    exit 2
    ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
# The build's own packages, and clang with its runtime libraries (libFuzzer and the sanitizers
# are in Debian's libclang-rt-14-dev); installed when missing as root, else the command is printed.
. "$root/tools/deps.sh"
# shellcheck disable=SC2086 # a list of package names
hoverdrift_ensure_packages $HOVERDRIFT_RUN_PACKAGES clang libclang-rt-14-dev
build=$root/build-fuzz
findings=$root/fuzz/findings/$target

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHOVERDRIFT_FUZZ=ON -DHOVERDRIFT_TESTS=OFF -DHOVERDRIFT_BENCH=OFF >/dev/null
ninja -C "$build" "fuzz_$target" "make_${target}_seeds"

mkdir -p "$findings/corpus" "$findings/seeds" "$findings/artifacts"
"$build/fuzz/make_${target}_seeds" "$findings/seeds"
extra=""
if [ "$target" = dib ]; then
  suite=$root/../shared/bmpsuite
  for d in g q b; do
    if [ -d "$suite/$d" ]; then
      extra="$extra $suite/$d"
    fi
  done
  # The largest real seed is 64 KiB; a longer input only repeats what a shorter one can say.
  max_len=65536
else
  cp "$root/docs/flight.txt" "$findings/seeds/"
  # The recorded minute of docs/flight.txt is about 48 KiB.
  max_len=65536
fi
jobs=${HOVERDRIFT_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 1)}

# Fork mode keeps going after a finding, so one run collects them all.
cd "$findings"
# shellcheck disable=SC2086 # $extra is a list of folders
"$build/fuzz/fuzz_$target" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
  -max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=2048 -timeout=5 \
  -artifact_prefix="$findings/artifacts/" -print_final_stats=1 \
  "$findings/corpus" "$findings/seeds" $extra 2>&1 | tee "$findings/fuzz.log"
echo "findings:"
ls -l "$findings/artifacts"
