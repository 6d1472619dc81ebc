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
# Each target runs alone in one process: as many at a time as there are
# cores, each output shown whole, in order, once its batch has ended.
registros=$(mktemp -d)
trap 'rm -rf "$registros"' EXIT
fuzz() {  # target log
  local f=$1 corpus semillas opciones
  corpus="build-fuzz/corpus/$(basename "$f")"
  mkdir -p "$corpus"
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
       "$corpus" "${semillas[@]}" >"$2" 2>&1
}
fallidos=0
ejecutables=()
for f in "${objetivos[@]}"; do [ -x "$f" ] && ejecutables+=("$f"); done
for ((i = 0; i < ${#ejecutables[@]}; i += jobs)); do
  tanda=("${ejecutables[@]:i:jobs}")
  pids=()
  for f in "${tanda[@]}"; do
    fuzz "$f" "$registros/$(basename "$f")" &
    pids+=($!)
  done
  for k in "${!tanda[@]}"; do
    f=${tanda[$k]}
    estado=0
    wait "${pids[$k]}" || estado=$?
    echo "-- $(basename "$f")"
    tail -n 12 "$registros/$(basename "$f")"
    if [ "$estado" -ne 0 ]; then
      echo "FALLA $(basename "$f") (estado $estado)"
      fallidos=$((fallidos + 1))
    fi
  done
done
[ "$fallidos" -eq 0 ] || { echo "$fallidos objetivos de fuzz fallaron"; exit 1; }
echo "== Paquetes de Debian"
PICARO_JOBS="$jobs" bash scripts/paquetes.sh
bash scripts/prueba-paquetes.sh
echo "== Todo correcto"
