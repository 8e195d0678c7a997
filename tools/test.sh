#!/usr/bin/env bash
# Builds Hoverdrift with its tests into ./build and runs them all; then builds and runs them again
# with AddressSanitizer and UndefinedBehaviorSanitizer into ./build-sanitize. With no X display the
# tests run in a virtual one (Xvfb). Pictures the tests take go to build*/test-output/. Each test
# runs once: one failure fails the round (tools/soak.sh runs the rounds many times over).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
. tools/rounds.sh
hoverdrift_ensure_packages $HOVERDRIFT_RUN_PACKAGES $HOVERDRIFT_TEST_PACKAGES $HOVERDRIFT_PACKAGING_PACKAGES
hoverdrift_ensure_packages --no-install-recommends $HOVERDRIFT_HARDENING_CHECK_PACKAGES

echo "== Tests =="
build_round build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOVERDRIFT_SANITIZE=OFF -DHOVERDRIFT_TSAN=OFF \
  -DHOVERDRIFT_BENCH=ON
run_round build

if [ "${HOVERDRIFT_SKIP_SANITIZE:-0}" != "1" ]; then
  echo "== Tests with AddressSanitizer and UndefinedBehaviorSanitizer =="
  build_round build-sanitize -DCMAKE_BUILD_TYPE=Debug -DHOVERDRIFT_SANITIZE=ON -DHOVERDRIFT_TSAN=OFF \
    -DHOVERDRIFT_BENCH=OFF
  with_sanitizer_options run_round build-sanitize
fi
