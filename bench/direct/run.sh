#!/usr/bin/env bash
# Whole runs of electrostatic_flat (read, assemble, solve, write) on coaxial meshes made
# by gmsh, in gmsh's own numbering, side by side: the skyline build, the sparse build
# and FreeFem++ (P1, UMFPACK, mesh read to solution written) as a yardstick; then
# foucault_flat on the same mesh (eddy.dat.xml: copper at 50 Hz, a complex symmetric
# system of the same pattern). One core; wall-clock seconds and peak memory of each
# run; the ratios are what to compare on a shared machine.
#   bench/direct/run.sh [element size ...]   (default: 0.0057 0.0019, about 111k and 1M vertices)
# Needs (not for the build or the tests): apt-get install gmsh freefem++ libfreefem++
# SKIP_SKYLINE=1 leaves the skyline build out (it needs about 6 GB at 1M vertices).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(0.0057 0.0019)
export OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 MKL_NUM_THREADS=1
# Debian's FreeFem++ keeps its plugins (gmshload) where it does not look by default.
[ -d /usr/lib/freefem++ ] && export FF_LOADPATH=/usr/lib/freefem++

for tool in gmsh FreeFem++; do
  command -v $tool >/dev/null || { echo "run.sh: $tool is missing (apt-get install gmsh freefem++)" >&2; exit 1; }
done
build() {  # build folder, extra CMake options
  cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFEM_BUILD_TESTS=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "${@:2}" >/dev/null
  ninja -C "$1" electrostatic_flat foucault_flat >/dev/null
}
build "$root/build-bench-sparse"
build "$root/build-bench-skyline" -DFEM_SPARSE_FROM=2147483647
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() {  # label, folder, command...: prints seconds and peak MiB, keeps the output
  local label=$1 dir=$2
  shift 2
  (cd "$dir" && /usr/bin/time -f "%e %M" -o time.txt "$@" >out.txt 2>err.txt) ||
    { echo "run.sh: $label failed:" >&2; tail -3 "$dir/err.txt" >&2; exit 1; }
  read -r seconds kib <"$dir/time.txt"
  printf '%s %s %d\n' "$label" "$seconds" $((kib / 1024))
}

printf '%-8s %9s %9s | %-22s | %-22s | %-22s | %-22s | %s\n' h vertices triangles "skyline: s, MiB" \
  "sparse: s, MiB" "FreeFem++: s, MiB" "complex: s, MiB" "sparse/FreeFem++, sparse/skyline, complex/sparse"
for h in "${sizes[@]}"; do
  mesh=$work/mesh-$h
  mkdir -p "$mesh"
  gmsh -2 "$here/coax.geo" -setnumber h "$h" -format msh22 -o "$mesh/coax.msh" >/dev/null
  gmsh "$mesh/coax.msh" -save -format unv -o "$mesh/mesher.unv" >/dev/null
  "$root/scripts/convert-unv" "$mesh/mesher.unv" >"$mesh/coax.unv"
  rm "$mesh/mesher.unv"
  for run in skyline sparse freefem complex; do
    mkdir -p "$mesh/$run"
    case $run in
      freefem) ln -s ../coax.msh "$mesh/$run/coax.msh"; cp "$here/coax.edp" "$mesh/$run/" ;;
      complex) ln -s ../coax.unv "$mesh/$run/coax.unv"; cp "$here/eddy.dat.xml" "$mesh/$run/local.dat.xml"
               cp "$here/materials.dat.xml" "$mesh/$run/" ;;
      *) ln -s ../coax.unv "$mesh/$run/coax.unv"; cp "$here/coax.dat.xml" "$here/materials.dat.xml" "$mesh/$run/" ;;
    esac
  done
  results=()
  if [ -z "${SKIP_SKYLINE:-}" ]; then
    results+=("$(measure skyline "$mesh/skyline" "$root/build-bench-skyline/electric_flat/electrostatic_flat/electrostatic_flat" -xml coax.dat.xml)")
  else
    results+=("skyline - 0")
  fi
  results+=("$(measure sparse "$mesh/sparse" "$root/build-bench-sparse/electric_flat/electrostatic_flat/electrostatic_flat" -xml coax.dat.xml)")
  results+=("$(measure freefem "$mesh/freefem" FreeFem++ -nw -ne coax.edp)")
  results+=("$(measure complex "$mesh/complex" "$root/build-bench-sparse/foucault_flat/foucault_flat/foucault_flat" -xml)")
  vertices=$(awk '/^\$Nodes/ { getline; print; exit }' "$mesh/coax.msh")
  triangles=$(grep -c " 2 2 " "$mesh/coax.msh" || true)
  read -r _ t_sky m_sky <<<"${results[0]}"
  read -r _ t_sp m_sp <<<"${results[1]}"
  read -r _ t_ff m_ff <<<"${results[2]}"
  read -r _ t_cx m_cx <<<"${results[3]}"
  factor=$(grep -o "LDLt factor: [0-9]*" "$mesh/sparse/out.txt" | cut -d' ' -f3)
  ratios=$(awk -v a="$t_sp" -v b="$t_ff" -v c="$t_sky" -v d="$t_cx" \
    'BEGIN { printf "%.2f, %s, %.2f", a / b, (c == "-" ? "-" : sprintf("%.2f", a / c)), d / a }')
  printf '%-8s %9s %9s | %8s s %8s MiB | %8s s %8s MiB | %8s s %8s MiB | %8s s %8s MiB | %s (factor %s entries)\n' \
    "$h" "$vertices" "$triangles" "$t_sky" "$m_sky" "$t_sp" "$m_sp" "$t_ff" "$m_ff" "$t_cx" "$m_cx" "$ratios" "$factor"
  # The solutions agree: the largest difference of the sparse build's potential from the
  # skyline's and from the yardstick's (same vertices, same numbering).
  /usr/bin/python3 "$here/compare.py" "$mesh" >&2
  rm -rf "$mesh"
done
