#!/usr/bin/env bash
# Whole runs with Debian's threaded OpenBLAS (pthreads variant) selected for the run
# through LD_LIBRARY_PATH, each as built (no thread count in the environment) and side by
# side under OPENBLAS_NUM_THREADS=1: wall, user and system seconds of both and the ratios
# (as built / one thread) of wall time and of CPU time (user + system). Four runs:
#   solid   electrostatic_solid on bench/solid3d's octant (shell.geo, element size 0.036),
#           after one untimed run that leaves the mesh in the file cache;
#   coax    electrostatic_flat on bench/direct's coax (coax.geo, 0.0057: about 111k vertices);
#   coax1M  the same at 0.0019 (about 1.0M vertices);
#   wire    foucault_solid on tests/foucault_solid/data/round_wire.geo meshed 0.32 times
#           as fine (-clscale 0.32: about 14k edges), copper at δ = a/2, 1 A.
# Both builds run: "before" is the tree of git revision BEFORE (default main), "after"
# this tree.
#   bench/threads/run.sh [run ...]   (default: solid coax coax1M wire)
# ROUNDS=n repeats each pair n times (default 2).
# Needs (not for the build or the tests): apt-get install gmsh libopenblas0-pthread
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
runs=("$@")
[ ${#runs[@]} -gt 0 ] || runs=(solid coax coax1M wire)
rounds=${ROUNDS:-2}
before=${BEFORE:-main}
openblas=/usr/lib/x86_64-linux-gnu/openblas-pthread
[ -f "$openblas/libblas.so.3" ] || { echo "run.sh: $openblas/libblas.so.3 is missing" >&2; exit 1; }
command -v gmsh >/dev/null || { echo "run.sh: gmsh is missing (apt-get install gmsh)" >&2; exit 1; }
unset OPENBLAS_NUM_THREADS GOTO_NUM_THREADS OMP_NUM_THREADS

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
programs=(electrostatic_solid electrostatic_flat foucault_solid)
build() {  # source folder, build folder
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFEM_BUILD_TESTS=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
  ninja -C "$2" "${programs[@]}" >/dev/null
}
# The revision's tree in a fixed folder: its build folder's cache names its source.
rm -rf "$root/build-bench-threads-before-src"
mkdir -p "$root/build-bench-threads-before-src"
git -C "$root" archive "$before" | tar -x -C "$root/build-bench-threads-before-src"
build "$root/build-bench-threads-before-src" "$root/build-bench-threads-before"
build "$root" "$root/build-bench-threads"

exe() {  # build folder, program
  case $2 in
    electrostatic_solid) echo "$1/electrostatic_solid/electrostatic_solid/electrostatic_solid" ;;
    electrostatic_flat) echo "$1/electric_flat/electrostatic_flat/electrostatic_flat" ;;
    foucault_solid) echo "$1/foucault_solid/foucault_solid" ;;
  esac
}

unv() {  # .geo, element size option, folder, name: the mesh as the programs read it
  gmsh "-$4" "$1" $2 -format msh22 -o "$3/mesh.msh" >/dev/null
  gmsh "$3/mesh.msh" -save -format unv -o "$3/mesher.unv" >/dev/null
  "$root/scripts/convert-unv" "$3/mesher.unv" >"$3/$5"
  rm "$3/mesh.msh" "$3/mesher.unv"
}

prepare() {  # run: writes its folder, prints the program and its arguments
  local dir=$work/$1
  mkdir -p "$dir"
  case $1 in
    solid)
      unv "$root/bench/solid3d/shell.geo" "-setnumber h 0.036" "$dir" 3 shell.unv
      cp "$root/bench/solid3d/shell.dat.xml" "$root/bench/solid3d/materials.dat.xml" "$dir/"
      echo "electrostatic_solid -xml shell.dat.xml" ;;
    coax | coax1M)
      local h=0.0057
      [ "$1" = coax1M ] && h=0.0019
      unv "$root/bench/direct/coax.geo" "-setnumber h $h" "$dir" 2 coax.unv
      cp "$root/bench/direct/coax.dat.xml" "$root/bench/direct/materials.dat.xml" "$dir/"
      echo "electrostatic_flat -xml coax.dat.xml" ;;
    wire)
      gmsh -3 "$root/tests/foucault_solid/data/round_wire.geo" -clscale 0.32 -format msh22 \
        -o "$dir/wire.msh" >/dev/null
      "$root/scripts/mesh-foucault-solid" "$dir/wire.msh" "$dir/total.mfm" "$dir/diel.mfm" 2 >/dev/null
      cp "$here/wire.dat.xml" "$here/wire-materials.dat.xml" "$dir/"
      echo "foucault_solid -xml wire.dat.xml" ;;
    *) echo "run.sh: no run named $1" >&2; exit 1 ;;
  esac
}

measure() {  # folder, threads ("" as built), command...: prints wall, user and system seconds
  local dir=$1 threads=$2
  shift 2
  (cd "$dir" && env LD_LIBRARY_PATH="$openblas" ${threads:+OPENBLAS_NUM_THREADS=$threads} \
    /usr/bin/time -f "%e %U %S" -o time.txt "$@" >out.txt 2>err.txt) ||
    { echo "run.sh: $* failed:" >&2; tail -3 "$dir/err.txt" >&2; exit 1; }
  cat "$dir/time.txt"
}

printf '%-7s %-6s | %-20s | %-20s | %s\n' run build "as built: wall user sys" "one thread: wall user sys" \
  "wall ratio, CPU ratio"
for run in "${runs[@]}"; do
  read -r program args <<<"$(prepare "$run")"
  dir=$work/$run
  if [ "$run" = solid ]; then measure "$dir" 1 "$(exe "$root/build-bench-threads" "$program")" $args >/dev/null; fi
  for ((round = 1; round <= rounds; round++)); do
    for side in before after; do
      b=$root/build-bench-threads
      [ $side = before ] && b=$root/build-bench-threads-before
      read -r w u s <<<"$(measure "$dir" "" "$(exe "$b" "$program")" $args)"
      read -r w1 u1 s1 <<<"$(measure "$dir" 1 "$(exe "$b" "$program")" $args)"
      ratios=$(awk -v w="$w" -v c="$(awk -v u="$u" -v s="$s" 'BEGIN { print u + s }')" -v w1="$w1" \
        -v c1="$(awk -v u="$u1" -v s="$s1" 'BEGIN { print u + s }')" 'BEGIN { printf "%.2f, %.2f", w / w1, c / c1 }')
      printf '%-7s %-6s | %6s %6s %6s | %6s %6s %6s | %s\n' "$run" "$side" "$w" "$u" "$s" "$w1" "$u1" "$s1" "$ratios"
    done
  done
  rm -rf "$dir"
done
