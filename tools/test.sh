#!/usr/bin/env bash
# Builds Hoverdrift with its tests into ./build and runs them all; then builds and runs them again
# with AddressSanitizer and UndefinedBehaviorSanitizer into ./build-sanitize. With no X display the
# tests run in a virtual one (Xvfb). Pictures the tests take go to build*/test-output/.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
hoverdrift_ensure_packages $HOVERDRIFT_RUN_PACKAGES $HOVERDRIFT_TEST_PACKAGES $HOVERDRIFT_PACKAGING_PACKAGES
hoverdrift_ensure_packages --no-install-recommends $HOVERDRIFT_HARDENING_CHECK_PACKAGES

jobs=$(nproc)

# Runs a command under Xvfb when there is no display.
in_display() {
  if [ -z "${DISPLAY:-}" ]; then
    # -noreset: some tests leave GLUT and connect again; the server must not reset in between when
    # they were its only client.
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
  else
    "$@"
  fi
}

# Every option a round needs is named: build/ is shared with tools/run.sh, which turns the tests
# off, and CMake's cache would otherwise keep whatever ran last. A round that finds no test fails.
run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DHOVERDRIFT_TESTS=ON -DHOVERDRIFT_FUZZ=OFF "$@" >/dev/null
  # HOVERDRIFT_CONFIGURE_ONLY=1 stops after the first round's configuration: the scripts' own
  # test runs their configurations alone.
  [ "${HOVERDRIFT_CONFIGURE_ONLY:-0}" = "1" ] && exit 0
  cmake --build "$dir" -j "$jobs"
  if in_display ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs"; then
    return 0
  fi
  # A test that fails is run once more, and the round still fails unless it passes then: a fault
  # of the program fails both runs. Two failures have each been seen once in many rounds on a
  # loaded machine: LeakSanitizer's own tracer crashing in the leak check at a test program's end
  # after every case had passed ("Tracer caught signal 11"), and the sound test's program that
  # stopped answering after a mute. Their names are printed, so that a flaky test is seen.
  local failed
  failed=$(sed -n 's/^[0-9]*:\(test_[A-Za-z0-9_]*\)$/\1/p' "$dir/Testing/Temporary/LastTestsFailed.log" | tr '\n' ' ')
  echo "FAILED ONCE, RUN AGAIN: $failed"
  in_display ctest --test-dir "$dir" --output-on-failure --no-tests=error --rerun-failed
  echo "PASSED ON THE SECOND RUN (flaky, worth a look): $failed"
}

echo "== Tests =="
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOVERDRIFT_SANITIZE=OFF -DHOVERDRIFT_BENCH=ON

if [ "${HOVERDRIFT_SKIP_SANITIZE:-0}" != "1" ]; then
  echo "== Tests with AddressSanitizer and UndefinedBehaviorSanitizer =="
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DHOVERDRIFT_SANITIZE=ON -DHOVERDRIFT_BENCH=OFF
fi
