#!/bin/sh
# Times the universal-file reader on generated meshes of about one million nodes.
# usage: bench/unv_reader/run.sh [N]   (N x N nodes, default 1000)
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD_DIR:-$root/build-bench-unv}
n=${1:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFEM_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" unv >/dev/null
g++ -std=c++20 -O2 -I"$root/other/unv" -I"$root/other/alloc" -I"$root/other/basicmod" \
  "$here/unv_reader_bench.cpp" "$build/other/unv/libunv.a" "$build/other/basicmod/libbasicmod.a" \
  -o "$work/unv_reader_bench"

for kind in linear quadratic; do
  python3 "$here/generate.py" "$n" "$work/mesh.unv" $kind
  echo "$kind: $(du -h "$work/mesh.unv" | cut -f1) file"
  "$work/unv_reader_bench" "$work/mesh.unv" | grep -v "^Reference number"
done
