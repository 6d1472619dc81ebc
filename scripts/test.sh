#!/usr/bin/env bash
# Runs every test: the suite (with the peer cross-checks), the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, each fuzz target for a
# bounded time, and the Debian packages: built from scratch, checked and
# installed in a clean root. Exits non-zero on any failure, and when no test ran.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
fuzz_seconds=${PICARO_FUZZ_SECONDS:-60}

# Each configuration is a preset of CMakePresets.json, in its own folder.
suite() {  # preset
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1" -j "$jobs"
}

echo "== Suite"
suite suite
echo "== Suite con AddressSanitizer y UndefinedBehaviorSanitizer"
suite san
echo "== Fuzz (${fuzz_seconds} s por objetivo)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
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
  # The importer also starts from the gpasm sources of the tests.
  semillas=(fuzz/semillas/"$(basename "$f")")
  case $(basename "$f") in
    fuzz_ejecucion) opciones=(-max_len=4098 -len_control=0) ;;
    fuzz_importa) opciones=(); semillas+=(tests/datos/gpasm) ;;
    *) opciones=() ;;
  esac
  "$f" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${opciones[@]}" \
       "$corpus" "${semillas[@]}" 2>&1 | tail -n 12
done
echo "== Paquetes de Debian"
PICARO_JOBS="$jobs" bash scripts/paquetes.sh
bash scripts/prueba-paquetes.sh
echo "== Todo correcto"
