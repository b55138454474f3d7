#!/bin/bash
# Runs the whole test suite: the normal build, the sanitizer build, then the
# fuzz targets; ends with one line totalling what passed and failed.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# Many test programs run at once, each with its own OpenMP team: idle
# threads sleep instead of spinning so that the teams do not starve each other.
export OMP_WAIT_POLICY=passive
status=0 passed=0 failed=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# run_ctest <title> <ctest arguments...>: runs ctest, shows its output and
# adds its counts to the totals.
run_ctest() {
  echo "== $1"
  shift
  ctest "$@" --output-on-failure -j "$jobs" 2>&1 | tee "$log" || status=1
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1 || true)
  if [ -n "$line" ]; then
    f=$(echo "$line" | sed -E 's/.*passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
    n=$(echo "$line" | sed -E 's/.*failed out of ([0-9]+).*/\1/')
    passed=$((passed + n - f)) failed=$((failed + f))
  fi
}
run_ctest "tests (build/)" --test-dir build
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_ctest "tests under AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/)" --test-dir build-asan
if [ -n "$(ctest --test-dir build-fuzz -N -L '^fuzz$' 2>/dev/null | grep -E '^ *Test +#')" ]; then
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_ctest "fuzz targets under libFuzzer, a few seconds each (build-fuzz/)" --test-dir build-fuzz -L '^fuzz$'
fi
echo "total: $passed passed, $failed failed"
exit $status
