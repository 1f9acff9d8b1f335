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
