#!/usr/bin/env bash
# Installs what Loomik needs, builds it (Release) and runs it on a bundled mesh.
# Usage: scripts/run-example.sh [mesh.off] [output-prefix]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mesh="$(realpath "${1:-$root/examples/torus_2k.off}")"
prefix="${2:-torus_2k}"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DLOOMIK_BUILD_TESTS=OFF
cmake --build "$root/build" -j "$(nproc)"
mkdir -p "$root/out"
cd "$root/out"
"$root/build/app/loomik" -s 1 -I "$mesh" -O "$prefix"
echo "Output written to $root/out/loops_$prefix.lop and $root/out/loops_$prefix.list"
