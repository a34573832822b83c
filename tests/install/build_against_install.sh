#!/bin/sh
# Installs the build into a scratch prefix, builds a C program with nothing but pkg-config's zem, and
# runs it on the memory display.
set -eu
build=$1 source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
# shellcheck disable=SC2046
cc -std=c99 -Wall -Werror "$source" $(pkg-config --cflags --libs zem) -o "$prefix/program"
LD_LIBRARY_PATH="$prefix/lib" ZEM_DISPLAY=memory "$prefix/program"
