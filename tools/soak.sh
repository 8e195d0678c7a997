#!/usr/bin/env bash
# For developers, not CI: runs both rounds of tools/test.sh N times over, from one build of each,
# and prints for every test how many of its N runs failed. Each run is a first run (no test is run
# again), so any number but 0 is a fault to find. The rounds' output and their JUnit files stay
# in build-soak/.
#
#   bash tools/soak.sh N
#
# HOVERDRIFT_SOAK_LOAD=K   the last K rounds run beside twice as many busy loops as the processors
#                          this script may use (nproc), each ended by its process id when its round
#                          ends and bounded in time by `timeout` in case this script is killed
# HOVERDRIFT_TSAN=1        builds build-tsan with ThreadSanitizer as well and runs there, in every
#                          round, the tests of the program's own threads (HOVERDRIFT_TSAN_TESTS)
# HOVERDRIFT_SKIP_SANITIZE=1 leaves out the round with AddressSanitizer, as tools/test.sh does
# HOVERDRIFT_JOBS          builds and tests at once (tools/rounds.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
. tools/rounds.sh

usage() {
  echo "usage: bash tools/soak.sh N   (N rounds, a whole number from 1)" >&2
  exit 2
}
[ $# -eq 1 ] || usage
case "$1" in
'' | *[!0-9]* | 0) usage ;;
esac
rounds=$1
load=${HOVERDRIFT_SOAK_LOAD:-0}
case "$load" in
'' | *[!0-9]*) usage ;;
esac
# The program and the tests that start its threads or run their own: its sound, which plays on
# threads of OpenAL Soft's and of the program's own, and its input from X.
tsan_tests=${HOVERDRIFT_TSAN_TESTS:-'^(test_sound|test_sound_under_load|test_rotor_feeder|test_input|test_held_arrows|test_key_controls|test_mouse_controls|test_pad_controls|test_end_to_end)$'}
# A loop that is left over, if this script is killed before it ends them, stops by itself then.
load_limit=14400 # seconds

hoverdrift_ensure_packages $HOVERDRIFT_RUN_PACKAGES $HOVERDRIFT_TEST_PACKAGES $HOVERDRIFT_PACKAGING_PACKAGES
hoverdrift_ensure_packages --no-install-recommends $HOVERDRIFT_HARDENING_CHECK_PACKAGES

# The rounds: a build folder, its configuration, and how its tests run.
dirs=(build)
build_round build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOVERDRIFT_SANITIZE=OFF -DHOVERDRIFT_TSAN=OFF \
  -DHOVERDRIFT_BENCH=ON
if [ "${HOVERDRIFT_SKIP_SANITIZE:-0}" != "1" ]; then
  dirs+=(build-sanitize)
  build_round build-sanitize -DCMAKE_BUILD_TYPE=Debug -DHOVERDRIFT_SANITIZE=ON -DHOVERDRIFT_TSAN=OFF \
    -DHOVERDRIFT_BENCH=OFF
fi
if [ "${HOVERDRIFT_TSAN:-0}" = "1" ]; then
  dirs+=(build-tsan)
  build_round build-tsan -DCMAKE_BUILD_TYPE=Debug -DHOVERDRIFT_SANITIZE=OFF -DHOVERDRIFT_TSAN=ON \
    -DHOVERDRIFT_BENCH=OFF
fi

out=build-soak
rm -rf "$out"
mkdir -p "$out"

busy=()
start_load() {
  local n
  n=$((2 * $(nproc)))
  for _ in $(seq "$n"); do
    timeout "$load_limit" sh -c 'while :; do :; done' &
    busy+=($!)
  done
  echo "   beside $n busy loops"
}
stop_load() {
  if [ ${#busy[@]} -gt 0 ]; then
    kill "${busy[@]}" 2>/dev/null || true
    wait "${busy[@]}" 2>/dev/null || true
  fi
  busy=()
}
trap stop_load EXIT

for r in $(seq "$rounds"); do
  echo "== Round $r of $rounds =="
  if [ "$r" -gt $((rounds - load)) ]; then
    start_load
  fi
  for dir in "${dirs[@]}"; do
    log="$out/round-$r-$dir.log"
    junit="$PWD/$out/round-$r-$dir.xml"
    case "$dir" in
    build) run=(run_round "$dir") ;;
    build-sanitize) run=(with_sanitizer_options run_round "$dir") ;;
    build-tsan) run=(with_sanitizer_options run_round "$dir" -R "$tsan_tests") ;;
    esac
    if "${run[@]}" --output-junit "$junit" >"$log" 2>&1; then
      echo "   $dir: passed"
    else
      # The names under ctest's list of failed tests; the tests that were skipped are listed
      # before it, in the same form.
      echo "   $dir: FAILED: $(sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9]* - \([A-Za-z0-9_]*\) (.*/\1/p' "$log" | tr '\n' ' ')(see $log)"
    fi
  done
  stop_load
done

soak_table "$out" "$rounds" "${dirs[@]}"
