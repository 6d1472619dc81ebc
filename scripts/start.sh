#!/usr/bin/env bash
# Builds Picaro and starts the window (extra arguments go to the program).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPICARO_TESTS=OFF -DPICARO_BENCH=OFF -DPICARO_UI=ON \
  -DPICARO_SANITIZE=OFF -DPICARO_FUZZ=OFF >/dev/null
cmake --build build
if [ -x build/ui/picaro ]; then
  exec build/ui/picaro "$@"
else
  exec build/cli/picaro-cli --help
fi
