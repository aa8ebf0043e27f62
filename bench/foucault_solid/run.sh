#!/usr/bin/env bash
# Whole runs of foucault_solid (data read to results written) on the round wire of
# round_wire.geo at several finenesses, so that a user can size a mesh to a machine:
# gmsh meshes it, scripts/mesh-foucault-solid writes the two meshes, and each run is
# timed by /usr/bin/time (wall-clock seconds, peak resident memory). Prints the machine,
# the BLAS the program loads and its thread count, then one table row per mesh: edges,
# tetrahedra, seconds, peak memory, and the direct solver's own analysis and
# factorisation times from the run's output.
#   bench/foucault_solid/run.sh [s ...]   (default 7 11 17: about 17k, 58k and 204k edges)
# s is the number of elements along the wire's radius. BUILD names the build folder
# (default build/ of the clone). The program runs as built (its BLAS threads: one, and two
# for a large factorisation when the BLAS has threads) unless OPENBLAS_NUM_THREADS is set;
# LD_LIBRARY_PATH=/usr/lib/x86_64-linux-gnu/openblas-pthread runs it with OpenBLAS.
# KEEP names a folder where each run's output and result files stay (KEEP/s<s>: out.txt,
# err.txt, time.txt, the .vtu files), to compare two builds' results.
# Needs gmsh (not for the build or the tests): apt-get install gmsh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(7 11 17)
program=${BUILD:-$root/build}/foucault_solid/foucault_solid
command -v gmsh >/dev/null || { echo "run.sh: gmsh is missing (apt-get install gmsh)" >&2; exit 1; }
[ -x "$program" ] || { echo "run.sh: $program is not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The BLAS libraries the program loads, by their real names (Debian's reference BLAS is
# blas/libblas.so.3.*, OpenBLAS libopenblas*).
blas=$(ldd "$program" | awk '$1 ~ /blas/ { print $3 }' | xargs -r readlink -f | paste -sd ' ')
memory=$(awk '/^MemTotal/ { printf "%.0f", $2 / 1048576 }' /proc/meminfo)
echo "$(nproc) cores, ${memory} GiB; BLAS $blas, OPENBLAS_NUM_THREADS=${OPENBLAS_NUM_THREADS:-unset (as built)};" \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "| s | edges | tetrahedra | time [s] | peak memory [MiB] | analysis [s] | factorisation [s] |"
echo "|---:|---:|---:|---:|---:|---:|---:|"
for s in "${sizes[@]}"; do
  dir=$work/s$s
  mkdir -p "$dir"
  gmsh -3 -setnumber s "$s" -format msh22 "$here/round_wire.geo" -o "$dir/wire.msh" >/dev/null
  meshes=$("$root/scripts/mesh-foucault-solid" "$dir/wire.msh" "$dir/total.mfm" "$dir/diel.mfm" 2)
  rm "$dir/wire.msh"
  read -r tetrahedra edges <<<"$(awk '/total.mfm:/ { print $2, $4 }' <<<"$meshes")"
  cp "$here/wire.dat.xml" "$here/materials.dat.xml" "$dir/"
  (cd "$dir" && /usr/bin/time -f "%e %M" -o time.txt "$program" -xml wire.dat.xml >out.txt 2>err.txt) ||
    { echo "run.sh: s = $s failed:" >&2; tail -3 "$dir/err.txt" >&2; exit 1; }
  read -r seconds kib <"$dir/time.txt"
  solver_time() { awk -F= -v what="$1" 'index($0, what) { printf "%.1f", $2 }' "$dir/out.txt"; }
  printf '| %s | %s | %s | %.1f | %d | %s | %s |\n' "$s" "$edges" "$tetrahedra" "$seconds" $((kib / 1024)) \
    "$(solver_time "Elapsed time in analysis driver")" "$(solver_time "Elapsed time in factorization driver")"
  if [ -n "${KEEP:-}" ]; then
    rm -f "$dir"/*.mfm
    mkdir -p "$KEEP"
    rm -rf "${KEEP:?}/s$s"
    mv "$dir" "$KEEP/s$s"
  else
    rm -rf "$dir"
  fi
done
