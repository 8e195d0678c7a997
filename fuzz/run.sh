#!/bin/sh
# Fuzzes the BMP decoder: fuzz/run.sh SECONDS
#
# Builds fuzz_dib with clang (libFuzzer, ASan, UBSan) in build-fuzz/, writes the decode tests'
# fixtures as seeds, and fuzzes for SECONDS seconds in one process per core. The growing corpus,
# the log and every crash, hang, leak or out-of-memory input land in fuzz/findings/, which git
# ignores. The BMP Suite images, when they sit beside the project, are read in place as more seeds.
set -eu

if [ $# -ne 1 ]; then
  echo "usage: $0 SECONDS" >&2
  exit 2
fi
seconds=$1
root=$(cd "$(dirname "$0")/.." && pwd)
# The build's own packages, and clang with its runtime libraries (libFuzzer and the sanitizers
# are in Debian's libclang-rt-14-dev); installed when missing as root, else the command is printed.
. "$root/tools/deps.sh"
# shellcheck disable=SC2086 # a list of package names
hoverdrift_ensure_packages $HOVERDRIFT_RUN_PACKAGES clang libclang-rt-14-dev
build=$root/build-fuzz
findings=$root/fuzz/findings

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHOVERDRIFT_FUZZ=ON -DHOVERDRIFT_TESTS=OFF -DHOVERDRIFT_BENCH=OFF >/dev/null
ninja -C "$build" fuzz_dib make_dib_seeds

mkdir -p "$findings/corpus" "$findings/seeds" "$findings/artifacts"
"$build/fuzz/make_dib_seeds" "$findings/seeds"
suite=$root/../shared/bmpsuite
extra=""
for d in g q b; do
  if [ -d "$suite/$d" ]; then
    extra="$extra $suite/$d"
  fi
done
jobs=$(nproc 2>/dev/null || echo 1)

# The largest real seed is 64 KiB; a longer input only repeats what a shorter one can say.
# Fork mode keeps going after a finding, so one run collects them all.
cd "$findings"
# shellcheck disable=SC2086 # $extra is a list of folders
"$build/fuzz/fuzz_dib" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
  -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=5 \
  -artifact_prefix="$findings/artifacts/" -print_final_stats=1 \
  "$findings/corpus" "$findings/seeds" $extra 2>&1 | tee "$findings/fuzz.log"
echo "findings:"
ls -l "$findings/artifacts"
