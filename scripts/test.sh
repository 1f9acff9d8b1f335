#!/usr/bin/env bash
# Installs what Loomik needs, builds it with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOOMIK_SANITIZE=ON
cmake --build "$root/build-test" -j "$(nproc)"
cd "$root/build-test"
ctest --output-on-failure -j "$(nproc)"

# The Python tests, on a Release build. The package is taken from the build
# tree when the build copies it there, else from the sources.
cmake -S "$root" -B "$root/build-py" -DCMAKE_BUILD_TYPE=Release -DLOOMIK_BUILD_TESTS=OFF
cmake --build "$root/build-py" -j "$(nproc)"
PYTHONPATH="$root/build-py/python:$root/python" LOOMIK_PROGRAM="$root/build-py/app/loomik" \
  /usr/bin/python3 -m pytest "$root/tests/python"
