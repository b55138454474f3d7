#!/bin/sh
# Transform and filter results are specified to the bit, so no fused
# multiply-add may appear in their code, whatever build flags or run-time
# choice of instruction-set level are in use.  Only the dense LU code may
# use FMA (its results are fixed in the order of subtraction, not in the
# rounding of each product): the namespace numera_lu_fma and the LU entries
# dgetrf*/numbank_* are exempted here, and likewise the sparse engine's
# supernode update kernels and its many-target update, whose order of
# additions is free (namespace numera_sparse_fma).
set -eu
lib=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
objdump -d -C --no-show-raw-insn "$lib" | awk '
  /^[0-9a-f]+ <.*>:$/ { fn = $0; sub(/^[0-9a-f]+ </, "", fn); sub(/>:$/, "", fn); next }
  /\tv(fmadd|fmsub|fnmadd|fnmsub)/ {
    if (fn !~ /numera_lu_fma|numera_sparse_fma|^dgetrf|^numbank_/) print fn ": " $0
  }' > "$out"
if [ -s "$out" ]; then
  echo "fused multiply-add found outside the dense LU and sparse update kernels:"
  head -n 40 "$out"
  exit 1
fi
echo "no fused multiply-add in libnumera outside the dense LU and sparse update kernels"
