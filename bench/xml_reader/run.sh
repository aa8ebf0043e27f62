#!/bin/sh
# Builds and runs the XML reader benchmark, optimised as a release build is.
# Usage: bench/xml_reader/run.sh   (from anywhere; prints sizes and times)
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -DNDEBUG -I"$root/other/xml" -I"$root/other/basicmod" -I"$root/other/alloc" \
  "$here/bench_xml_reader.cpp" "$root"/other/xml/*.cpp "$root"/other/basicmod/*.cpp \
  -o "$work/bench_xml_reader"
cd "$work" && ./bench_xml_reader >/dev/null
