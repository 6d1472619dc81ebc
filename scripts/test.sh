#!/usr/bin/env bash
# Runs every test: the suite (with the peer cross-checks), the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a
# bounded time. Exits non-zero on any failure, and when no test ran.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
fuzz_seconds=${PICARO_FUZZ_SECONDS:-60}

suite() {  # build dir, extra cmake flags...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure --no-tests=error -j "$jobs")
}

echo "== Suite"
# The options are given in full: start.sh builds the same folder without tests.
suite build -DCMAKE_BUILD_TYPE=Release -DPICARO_TESTS=ON -DPICARO_BENCH=ON -DPICARO_UI=ON -DPICARO_SANITIZE=OFF -DPICARO_FUZZ=OFF
echo "== Suite con AddressSanitizer y UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  suite build-san -DCMAKE_BUILD_TYPE=Debug -DPICARO_SANITIZE=ON -DPICARO_TESTS=ON -DPICARO_BENCH=OFF -DPICARO_UI=ON
echo "== Fuzz (${fuzz_seconds} s por objetivo)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPICARO_FUZZ=ON \
  -DPICARO_UI=OFF -DPICARO_TESTS=OFF -DPICARO_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
shopt -s nullglob
objetivos=(build-fuzz/fuzz/fuzz_*)
[ ${#objetivos[@]} -gt 0 ] || { echo "no fuzz target was built"; exit 1; }
for f in "${objetivos[@]}"; do
  [ -x "$f" ] || continue
  corpus="build-fuzz/corpus/$(basename "$f")"
  mkdir -p "$corpus"
  echo "-- $(basename "$f")"
  # An execution input is a whole program memory (2 bytes and 2048 words):
  # mutations take it to that size at once, not a few bytes at a time.
  case $(basename "$f") in
    fuzz_ejecucion) opciones=(-max_len=4098 -len_control=0) ;;
    *) opciones=() ;;
  esac
  "$f" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${opciones[@]}" \
       "$corpus" fuzz/semillas/"$(basename "$f")" 2>&1 | tail -n 12
done
echo "== Todo correcto"
