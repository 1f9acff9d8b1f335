#!/usr/bin/env bash
# Installs what Loomik needs, builds it with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then builds the Python
# module and the program without sanitizers (the interpreter cannot load a
# sanitized module) and runs the Python tests against them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOOMIK_SANITIZE=ON
cmake --build "$root/build-test" -j "$(nproc)"
cd "$root/build-test"
ctest --output-on-failure -j "$(nproc)"

python=/usr/bin/python3
cmake -S "$root" -B "$root/build-py" -DCMAKE_BUILD_TYPE=Release -DLOOMIK_BUILD_TESTS=OFF -DLOOMIK_PYTHON=ON \
  -DPython3_EXECUTABLE="$python"
cmake --build "$root/build-py" -j "$(nproc)" --target _loomik loomik
PYTHONPATH="$root/build-py/python" LOOMIK_PROGRAM="$root/build-py/app/loomik" PYTHONDONTWRITEBYTECODE=1 \
  "$python" -m pytest -p no:cacheprovider -q "$root/tests/python"
