#!/bin/sh
# Makes the LAPACK archive that libnumera carries inside: Debian's reference
# LAPACK built for shared libraries (liblapack_pic.a) without its dgetrf
# member, which libnumera's parallel dgetrf_ replaces, and the list of the
# Fortran routine names it defines, which libnumera exports.
# Usage: lapack_archive.sh SOURCE.a OUTPUT.a OUTPUT.names
set -eu
src=$1 out=$2 names=$3
cp "$src" "$out.tmp"
ar d "$out.tmp" dgetrf.o
mv "$out.tmp" "$out"
nm -g --defined-only "$out" | awk 'NF == 3 && $2 ~ /^[TDBRVW]$/ && $3 ~ /^[a-z0-9_]+_$/ {print $3}' \
  | sort -u > "$names.tmp"
mv "$names.tmp" "$names"
