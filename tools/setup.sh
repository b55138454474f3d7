#!/bin/sh
# Installs the Debian 12 packages the build and the tests need, then builds
# everything: the normal build in build/, the AddressSanitizer +
# UndefinedBehaviorSanitizer build in build-asan/, and the fuzz targets in
# build-fuzz/ (clang, libFuzzer).
set -eu
cd "$(dirname "$0")/.."
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake gfortran pkg-config binutils python3 \
  libgtest-dev libbenchmark-dev liblapack-dev libblas-dev \
  libcoin-dev libmotif-dev libx11-dev libxt-dev libxmu-dev libxtst-dev libxpm-dev libxext-dev \
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri libaudiofile-dev libasound2-dev \
  libjpeg62-turbo-dev libmpeg2-4-dev libmpg123-dev libpng-dev libtiff-dev libgif-dev \
  xvfb x11-utils x11-xserver-utils xbitmaps ffmpeg sox clang libclang-rt-14-dev \
  libfftw3-dev libopenblas-dev libsuitesparse-dev libmetis-dev libmagic-dev libsamplerate0-dev libturbojpeg0-dev \
  libavformat-dev libavcodec-dev libswscale-dev \
  libglw1-mesa-dev libxtst-dev \
  python3-numpy python3-scipy >/dev/null
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DBUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
# The fuzz targets under libFuzzer (clang), with ASan and UBSan.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON \
  -DBUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_all
