#!/bin/sh
# Runs the ThreadSanitizer program: a report of a race ends it with status
# 66, a differing factor with 1.  A kernel whose address-space layout the
# sanitizer's run-time cannot map (it says so on standard error) makes the
# check unable to run here: that is a skip (77), not a pass.
program=$1
log=$(mktemp) || exit 1
trap 'rm -f "$log"' EXIT
TSAN_OPTIONS="halt_on_error=1 exitcode=66 $TSAN_OPTIONS" "$program" 2>"$log"
status=$?
cat "$log" >&2
if [ "$status" -ne 0 ] && grep -q -e "unexpected memory mapping" -e "failed to allocate" -e "FATAL: ThreadSanitizer" "$log"; then
  echo "ThreadSanitizer cannot run on this machine: skipped" >&2
  exit 77
fi
exit "$status"
