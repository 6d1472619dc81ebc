#!/usr/bin/env bash
# The memory that picaro-cli asm takes for large sources: the peak resident
# set (max RSS, from /usr/bin/time -v) for sources of comments, of blank
# lines, of ten million NOP lines (which stop at the end of memory) and of
# many EQU symbols, with and without the listing. Prints each peak, the
# source's size and the goal: twice the source plus 100 bytes a symbol, over
# the peak of a one-line source (the program itself).
#   bash bench/memoria.sh [picaro-cli]     (default: build/cli/picaro-cli)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$raiz/build/cli/picaro-cli}"
[ -x "$cli" ] || { echo "no encuentro picaro-cli en $cli" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "falta /usr/bin/time (paquete time)" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Peak RSS in kB of one run; the command may fail (the NOP source does).
pico() {
  /usr/bin/time -v "$@" >/dev/null 2>"$tmp/t" || true
  awk '/Maximum resident/ {print $NF}' "$tmp/t"
}

printf '        NOP\n' >"$tmp/uno.asm"
base=$(pico "$cli" asm "$tmp/uno.asm" -o "$tmp/uno.hex")

awk 'BEGIN { l = "; comentario de relleno, setenta caracteres por linea como en un programa"
             for (n = 0; n < 20000000; n += length(l) + 1) print l }' >"$tmp/comentarios.asm"
awk 'BEGIN { for (i = 0; i < 100000000; i++) print "" }' >"$tmp/blancas.asm"
awk 'BEGIN { for (i = 0; i < 10000000; i++) print " NOP" }' >"$tmp/nop.asm"
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "S%06d: EQU %X\n", i, i % 256 }' >"$tmp/equ.asm"

printf '%-16s %10s %12s %12s %12s\n' fuente bytes "sin -l (kB)" "con -l (kB)" "meta (kB)"
for f in comentarios blancas nop equ; do
  bytes=$(stat -c %s "$tmp/$f.asm")
  simbolos=0
  [ "$f" = equ ] && simbolos=1000000
  sin=$(pico "$cli" asm "$tmp/$f.asm" -o "$tmp/$f.hex")
  con=$(pico "$cli" asm "$tmp/$f.asm" -o "$tmp/$f.hex" -l "$tmp/$f.lst")
  meta=$((base + (2 * bytes + 100 * simbolos) / 1024))
  printf '%-16s %10d %12d %12d %12d\n' "$f" "$bytes" "$sin" "$con" "$meta"
done
echo "programa solo: $base kB"
