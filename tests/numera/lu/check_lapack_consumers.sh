#!/bin/sh
# Installs the built libnumera into a scratch prefix, then builds the
# consumer program there three ways, with plain -lnumera, with
# `pkg-config --libs numera` and with the CMake package, and runs each:
# LAPACK's drivers must come from libnumera and reach our dgetrf_.
# Usage: check_lapack_consumers.sh BUILD_DIR C_COMPILER CMAKE EXTRA_C_FLAGS REFERENCE_LAPACK
set -eu
build=$1 cc=$2 cmake=$3 cflags=${4:-} ref=$5
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" > "$prefix/install.log"
pc=$(find "$prefix" -name numera.pc | head -n 1)
libdir=$(dirname "$(find "$prefix" -name 'libnumera.so' | head -n 1)")
export LD_LIBRARY_PATH="$libdir"

echo "plain -lnumera:"
# shellcheck disable=SC2086
"$cc" $cflags -o "$prefix/consumer_plain" "$here/consumer/lapack_consumer.c" \
  -I"$prefix/include" -L"$libdir" -lnumera -ldl
"$prefix/consumer_plain" "$ref"

echo "pkg-config:"
PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs numera
# shellcheck disable=SC2046,SC2086
"$cc" $cflags -o "$prefix/consumer_pc" "$here/consumer/lapack_consumer.c" \
  $(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs numera) -ldl
"$prefix/consumer_pc" "$ref"

echo "CMake package:"
"$cmake" -S "$here/consumer" -B "$prefix/cm" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$cflags" > "$prefix/cm.log"
"$cmake" --build "$prefix/cm" > "$prefix/cm-build.log"
"$prefix/cm/lapack_consumer" "$ref"
