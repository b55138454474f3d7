#!/bin/sh
# The dynamic symbols that libnumera.so defines must be exactly the names of
# its *.exports lists: nothing missing, nothing extra.
set -eu
lib=$1 expected=$2
actual=$(mktemp) want=$(mktemp)
trap 'rm -f "$actual" "$want"' EXIT
nm -D --defined-only "$lib" | awk '{print $NF}' | sed 's/@.*//' | sort -u > "$actual"
sort -u "$expected" > "$want"
if ! diff -u "$want" "$actual"; then
  echo "libnumera.so exports differ from the export lists (- missing, + extra)"
  exit 1
fi
echo "exports ok: $(wc -l < "$actual") symbols"
