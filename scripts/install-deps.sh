#!/usr/bin/env bash
# Installs the Debian packages Loomik needs to build and test, only when some are missing.
# With --fuzz, also clang and its libFuzzer runtime (for scripts/fuzz.sh).
set -euo pipefail

packages=(
  build-essential cmake
  libboost-dev libboost-program-options-dev
  libcgal-dev libgmp-dev libmpfr-dev
  libann-dev
  nlohmann-json3-dev
  libgtest-dev libbenchmark-dev
  pybind11-dev python3-dev python3-numpy python3-pytest
  python3-distributed python3-tqdm
)
if [ "${1:-}" = "--fuzz" ]; then packages+=(clang libclang-rt-dev); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
