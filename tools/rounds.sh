# Sourced by test.sh and soak.sh: a round of the tests, built into a folder of its own and run
# once. No test is run again after it fails: a test that fails now and then is a fault to find in
# the program, the test or a library, and tools/soak.sh is there to find it.
#
# HOVERDRIFT_JOBS sets how many builds and tests run at once (the processors this shell may use,
# by default).

hoverdrift_jobs() {
  echo "${HOVERDRIFT_JOBS:-$(nproc)}"
}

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

# build_round DIR CMAKE-OPTION...: configures DIR with the tests and builds it. Every option a
# round needs is named: build/ is shared with tools/run.sh, which turns the tests off, and CMake's
# cache would otherwise keep whatever ran last. HOVERDRIFT_CONFIGURE_ONLY=1 stops the script
# after this configuration: the scripts' own test runs their configurations alone.
build_round() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DHOVERDRIFT_TESTS=ON -DHOVERDRIFT_FUZZ=OFF "$@" >/dev/null
  [ "${HOVERDRIFT_CONFIGURE_ONLY:-0}" = "1" ] && exit 0
  cmake --build "$dir" -j "$(hoverdrift_jobs)"
}

# run_round DIR [CTEST-OPTION...]: runs every test of DIR once. Fails if any test fails, and if
# there is no test at all.
run_round() {
  local dir=$1
  shift
  in_display ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$(hoverdrift_jobs)" "$@"
}

# with_sanitizer_options COMMAND...: runs COMMAND as the sanitizer rounds run their tests. A leak,
# a memory error or undefined behaviour fails the program that has it; the programs' own defaults
# (cmake/sanitizer_defaults.cpp) hold beside these.
with_sanitizer_options() {
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    TSAN_OPTIONS="second_deadlock_stack=1" \
    "$@"
}

# soak_table OUT ROUNDS DIR...: from the JUnit files OUT/round-R-DIR.xml of ROUNDS rounds, prints
# for every test how many of its runs failed in each DIR ("-" where it did not run, or was
# skipped), then the failures in all. Fails if there were any.
soak_table() {
  local out=$1 rounds=$2
  shift 2
  local name dir f status ran failed failures=0
  echo "== Failed first runs of each test, of $rounds rounds =="
  printf '%-40s' "test"
  for dir in "$@"; do
    printf '%16s' "$dir"
  done
  printf '\n'
  # Each test is a line <testcase name="..." classname="..." time="..." status="run|fail|notrun">.
  for name in $(cat "$out"/round-*.xml | sed -n 's/.*<testcase name="\([^"]*\)".*/\1/p' | sort -u); do
    printf '%-40s' "$name"
    for dir in "$@"; do
      ran=0
      failed=0
      for f in "$out"/round-*-"$dir".xml; do
        [ -e "$f" ] || continue
        status=$(sed -n "s/.*<testcase name=\"$name\" .*status=\"\([a-z]*\)\".*/\1/p" "$f")
        case "$status" in
        run) ran=$((ran + 1)) ;;
        fail)
          ran=$((ran + 1))
          failed=$((failed + 1))
          ;;
        esac
      done
      if [ "$ran" -eq 0 ]; then
        printf '%16s' "-"
      else
        printf '%16s' "$failed of $ran"
      fi
      failures=$((failures + failed))
    done
    printf '\n'
  done
  echo "Failed first runs in all: $failures"
  [ "$failures" -eq 0 ]
}
