#!/bin/sh
# Runs the whole test suite: the normal build, then the sanitizer build.
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc)
# Many test programs run at once, each with its own OpenMP team: idle
# threads sleep instead of spinning so that the teams do not starve each other.
export OMP_WAIT_POLICY=passive
status=0
echo "== tests (build/)"
ctest --test-dir build --output-on-failure -j "$jobs" || status=1
echo "== tests under AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" || status=1
exit $status
