#!/usr/bin/env bash
# Writes the seeds of fuzz_ejecucion from the test programs: each one
# assembled (gpasm for the programs of the gpsim cross-check, picaro-cli for
# the others), read back with `picaro-cli dis` and written as that target's
# input: the model's position in the table, a byte of flags (bit 0 the
# watchdog, the rest more steps) and then two bytes per program word, low
# first, 0x1FFF for an empty cell. Most seeds hold all of the model's memory,
# up to its reset vector; a few only its first 64 words.
#   bash fuzz/semillas.sh [picaro-cli]
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build/cli/picaro-cli}
[ -x "$cli" ] || { echo "no está $cli: compile antes" >&2; exit 1; }
command -v gpasm >/dev/null || { echo "falta gpasm (gputils)" >&2; exit 1; }
salida=fuzz/semillas/fuzz_ejecucion
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

declare -A posicion=([16C58]=0 [16C57]=1 [16C56]=2 [16C55]=3 [16C54]=4 [12C509]=5 [12C508]=6)
declare -A vector=([16C58]=0x7FF [16C57]=0x7FF [16C56]=0x3FF [16C55]=0x1FF [16C54]=0x1FF [12C509]=0x3FF [12C508]=0x1FF)
declare -A procesador=([16C58]=p16c58b [16C57]=p16c57 [16C56]=p16c56 [16C55]=p16c55 [16C54]=p16c54 [12C509]=p12c509
                       [12C508]=p12c508)

# semilla NAME SOURCE MODEL FLAGS WORDS [gpasm -D definitions...]
semilla() {
  local nombre=$1 fuente=$2 modelo=$3 banderas=$4 palabras=$5; shift 5
  local hex=$tmp/$nombre.hex
  if [[ $fuente == tests/datos/gpsim/* ]]; then
    local defs=(-D "VECTOR=${vector[$modelo]}")
    for d in "$@"; do defs+=(-D "$d"); done
    gpasm -q -a inhx8m -p "${procesador[$modelo]}" "${defs[@]}" -o "$tmp/bruto.hex" "$fuente" >/dev/null
    # The configuration word lies outside program memory.
    grep -v '^:021FFE00' "$tmp/bruto.hex" >"$hex"
  else
    "$cli" asm "$fuente" -m "$modelo" -o "$hex" >/dev/null
  fi
  "$cli" dis "$hex" -m "$modelo" >"$tmp/lista"
  local bytes
  bytes=$(printf '\\x%02x\\x%02x' "${posicion[$modelo]}" "$banderas")
  local n=0 palabra
  while IFS=$'\t' read -r _ palabra _ && [ "$n" -lt "$palabras" ]; do
    [[ $palabra == '???' ]] && palabra=1FFF
    bytes+=$(printf '\\x%02x\\x%02x' $((0x$palabra & 0xFF)) $((0x$palabra >> 8)))
    n=$((n + 1))
  done <"$tmp/lista"
  printf '%b' "$bytes" >"$salida/$nombre"
}

rm -rf "$salida"
mkdir -p "$salida"
# Whole memories, every model and both families.
semilla vueltas_16C54    tests/datos/cli/vueltas.asm        16C54  0 2048
semilla instrucciones_16C57 tests/datos/asm/instrucciones.asm 16C57 0 2048
semilla bloques_16C58    tests/datos/asm/bloques.asm        16C58  1 2048
semilla indirecto_16C57  tests/datos/gpsim/indirecto.asm    16C57  0 2048
semilla timer_16C58      tests/datos/gpsim/timer.asm        16C58  1 2048 OPCION=0x00
semilla paginas_16C56    tests/datos/gpsim/paginas.asm      16C56  0 2048
semilla finmemoria_12C509 tests/datos/gpsim/finmemoria.asm  12C509 1 2048
semilla bancos_12C509    tests/datos/gpsim/bancos.asm       12C509 0 2048
semilla pagina512_16C55  tests/datos/gpsim/pagina512.asm    16C55  0 2048
semilla puertos_12C508   tests/datos/gpsim/puertos.asm      12C508 0 2048
semilla saltos_12C508    tests/datos/gpsim/saltos.asm       12C508 1 2048
# The first 64 words only: the rest of memory stays empty.
semilla suma_64          tests/datos/gpsim/suma.asm         16C57  0 64
semilla rotar_64         tests/datos/gpsim/rotar.asm        12C508 0 64
ls -l "$salida"
