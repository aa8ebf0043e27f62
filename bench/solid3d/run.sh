#!/usr/bin/env bash
# Whole runs of electrostatic_solid (mesh read to results written) on the octant of a
# spherical capacitor made by gmsh, in gmsh's own numbering, side by side with
# FreeFem++ (P1, conjugate gradient, mesh read to solution written) as a yardstick. One
# core; wall-clock seconds and peak memory of each run, the conjugate-gradient
# iterations of both, then the field energies of the two potentials and their largest
# difference. The ratio is what to compare on a shared machine.
# The same mesh as an mfm text mesh (same numbering) is then run twice per round: the
# first run computes the preprocessing and stores it in the mesh file, the second reads
# it back; both are printed with the ratios second/first and second/FreeFem++.
#   bench/solid3d/run.sh [element size ...]   (default: 0.036, about 65k vertices)
# ROUNDS=n repeats each run n times (default 3). PROGRAM=path runs another build of
# electrostatic_solid (one built elsewhere, to compare).
# Needs (not for the build or the tests): apt-get install gmsh freefem++ libfreefem++
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(0.036)
rounds=${ROUNDS:-3}
export OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 MKL_NUM_THREADS=1
# Debian's FreeFem++ keeps its plugins (gmshload) where it does not look by default.
[ -d /usr/lib/freefem++ ] && export FF_LOADPATH=/usr/lib/freefem++

for tool in gmsh FreeFem++; do
  command -v $tool >/dev/null || { echo "run.sh: $tool is missing (apt-get install gmsh freefem++)" >&2; exit 1; }
done
build=$root/build-bench-solid
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFEM_BUILD_TESTS=OFF \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
ninja -C "$build" electrostatic_solid >/dev/null
cmake -S "$root" -B "$build-tools" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFEM_BUILD_TESTS=OFF -DFEM_BUILD_BENCH=ON \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
ninja -C "$build-tools" unv_to_mfm >/dev/null
program=${PROGRAM:-$build/electrostatic_solid/electrostatic_solid/electrostatic_solid}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() {  # label, folder, command...: prints seconds and peak MiB, keeps the output
  local label=$1 dir=$2
  shift 2
  (cd "$dir" && /usr/bin/time -f "%e %M" -o time.txt "$@" >out.txt 2>err.txt) ||
    { echo "run.sh: $label failed:" >&2; tail -3 "$dir/err.txt" >&2; exit 1; }
  read -r seconds kib <"$dir/time.txt"
  printf '%s %d\n' "$seconds" $((kib / 1024))
}

printf '%-6s %9s %12s | %-18s | %-18s | %s\n' h vertices tetrahedra "ours: s, MiB" "FreeFem++: s, MiB" \
  "ours/FreeFem++, CG iterations (ours, FreeFem++)"
for h in "${sizes[@]}"; do
  mesh=$work/mesh-$h
  mkdir -p "$mesh/ours" "$mesh/freefem" "$mesh/text"
  gmsh -3 "$here/shell.geo" -setnumber h "$h" -format msh22 -o "$mesh/shell.msh" >/dev/null
  gmsh "$mesh/shell.msh" -save -format unv -o "$mesh/mesher.unv" >/dev/null
  "$root/scripts/convert-unv" "$mesh/mesher.unv" >"$mesh/ours/shell.unv"
  rm "$mesh/mesher.unv"
  "$build-tools/bench/solid3d/unv_to_mfm" "$mesh/ours/shell.unv" "$mesh/shell.mfm"
  cp "$here/shell.dat.xml" "$here/materials.dat.xml" "$mesh/ours/"
  sed 's/shell\.unv/shell.mfm/' "$here/shell.dat.xml" >"$mesh/text/shell.dat.xml"
  cp "$here/materials.dat.xml" "$mesh/text/"
  ln -s ../shell.msh "$mesh/freefem/shell.msh"
  cp "$here/shell.edp" "$mesh/freefem/"
  vertices=$(awk '/^\$Nodes/ { getline; print; exit }' "$mesh/shell.msh")
  tetrahedra=$(awk '/^\$Elements/ { getline; n = $1; next } n && $2 == 4 { t++ } END { print t }' "$mesh/shell.msh")
  for ((round = 1; round <= rounds; round++)); do
    read -r t_ours m_ours <<<"$(measure ours "$mesh/ours" "$program" -xml shell.dat.xml)"
    read -r t_ff m_ff <<<"$(measure freefem "$mesh/freefem" FreeFem++ -nw -ne shell.edp)"
    it_ours=$(grep -o "after [0-9]* iterations" "$mesh/ours/out.txt" | cut -d' ' -f2)
    it_ff=$(grep -o "converge in *[0-9]*" "$mesh/freefem/out.txt" | grep -o "[0-9]*$")
    ratio=$(awk -v a="$t_ours" -v b="$t_ff" 'BEGIN { printf "%.2f", a / b }')
    printf '%-6s %9s %12s | %7s s %6s MiB | %7s s %6s MiB | %s (%s, %s)\n' "$h" "$vertices" "$tetrahedra" \
      "$t_ours" "$m_ours" "$t_ff" "$m_ff" "$ratio" "$it_ours" "$it_ff"
    cp "$mesh/shell.mfm" "$mesh/text/shell.mfm"
    read -r t_first m_first <<<"$(measure "first run" "$mesh/text" "$program" -xml shell.dat.xml)"
    grep -q "^nemm " "$mesh/text/out.txt" || { echo "run.sh: the first run did not compute the preprocessing" >&2; exit 1; }
    read -r t_second m_second <<<"$(measure "second run" "$mesh/text" "$program" -xml shell.dat.xml)"
    if grep -q "^nemm \|computed again" "$mesh/text/out.txt"; then
      echo "run.sh: the second run did not use the stored preprocessing" >&2
      exit 1
    fi
    read -r t_ff2 m_ff2 <<<"$(measure freefem "$mesh/freefem" FreeFem++ -nw -ne shell.edp)"
    awk -v a="$t_first" -v b="$t_second" -v f="$t_ff2" -v ma="$m_first" -v mb="$m_second" -v mf="$m_ff2" \
      'BEGIN { printf "       mfm: first run (stores) %6.2f s %4d MiB | second run (reads) %6.2f s %4d MiB | FreeFem++ %6.2f s %4d MiB | second/first %.2f, second/FreeFem++ %.2f\n", a, ma, b, mb, f, mf, b / a, b / f }'
  done
  /usr/bin/python3 "$here/compare.py" "$mesh"
  rm -rf "$mesh"
done
