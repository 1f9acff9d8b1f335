#!/usr/bin/env bash
# Fuzzes the mesh input and whole runs on small meshes with libFuzzer, one
# target after the other, each for a bounded time. Not part of CI.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
#
# Targets: load_data_fuzzer (every input read as OFF, OBJ, PLY and STL, then
# the surface check, genus and hole closing) and run_fuzzer (a whole run on an
# OFF input of at most 4 KiB). Default: 300 seconds each, both targets. The
# corpus grows in build-fuzz/corpus/<target>, seeded from fuzz/corpus; a
# crashing input lands in build-fuzz/artifacts/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-300}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(load_data_fuzzer run_fuzzer); fi

"$root/scripts/install-deps.sh" --fuzz
build="$root/build-fuzz"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOOMIK_BUILD_TESTS=OFF \
  -DLOOMIK_BUILD_FUZZERS=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

mkdir -p "$build/artifacts" "$build/work"
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target for $seconds s"
  # The run writes its output files into the working directory.
  (cd "$build/work" && nice "$build/fuzz/$target" "$corpus" "$root/fuzz/corpus" \
    -max_total_time="$seconds" -max_len=4096 -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1)
done
