#!/bin/sh
# Installs the built libglossel into a scratch prefix, builds the consumer
# program there with `pkg-config --cflags --libs glossel` only, and runs
# it: Coin's reader must reach libglossel's replacement.
# Usage: check_reader_consumer.sh GLOSSEL_BUILD_DIR CXX_COMPILER CMAKE EXTRA_CXX_FLAGS
set -eu
build=$1 cxx=$2 cmake=$3 cflags=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" > "$prefix/install.log"
pc=$(find "$prefix" -name glossel.pc | head -n 1)
libdir=$(dirname "$(find "$prefix" -name 'libglossel.so' | head -n 1)")
export LD_LIBRARY_PATH="$libdir"
PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs glossel
# shellcheck disable=SC2046,SC2086
"$cxx" $cflags -o "$prefix/reader_consumer" "$here/consumer/reader_consumer.cpp" \
  $(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs glossel) -ldl
"$prefix/reader_consumer"
