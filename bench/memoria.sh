#!/usr/bin/env bash
# The memory that picaro-cli asm takes for large sources: the peak resident
# set (max RSS, from /usr/bin/time -v) for sources of comments, of blank
# lines, of ten million NOP lines (which stop at the end of memory) and of
# many EQU symbols, with and without the listing. Prints each peak, the
# source's size and the goal: twice the source plus 100 bytes a symbol, over
# the peak of a one-line source (the program itself).
# Then the window's peak (VmHWM) through the user's path, "Cargar ASM" and
# "--->" and three steps (bench_memoriaventana, when built), for sources of
# comments of 30 MB and 100 MB and one of 1000 NOP and 200,000 EQU lines;
# the goal is the empty window's own peak, three times the file and 100
# bytes a symbol; then the peak after keys typed at the start of the source,
# and the time each key takes.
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

ventana="$(dirname "$cli")/../bench/bench_memoriaventana"
[ -x "$ventana" ] || { echo "sin bench_memoriaventana: la ventana no se mide"; exit 0; }
l="; comentario de relleno, sesenta y dos caracteres por linea .."
awk -v l="$l" 'BEGIN { for (n = 0; n < 30000000; n += 64) printf "%s\r\n", l }' >"$tmp/c30.asm"
awk -v l="$l" 'BEGIN { for (n = 0; n < 100000000; n += 64) printf "%s\r\n", l }' >"$tmp/c100.asm"
awk 'BEGIN { for (i = 0; i < 200000; i++) printf "S%06d: EQU %X\r\n", i, i % 32
             for (i = 0; i < 1000; i++) printf "        NOP\r\n" }' >"$tmp/nopequ.asm"
rm -f "$tmp"/comentarios.* "$tmp"/blancas.* "$tmp"/nop.* "$tmp"/equ.*
printf '\n%-10s %10s %12s %12s %12s %12s %12s %12s %11s\n' ventana bytes "vacia (kB)" "carga (kB)" "ensamb. (kB)" "pasos (kB)" "tecleo (kB)" "meta (kB)" "tecla (us)"
for f in c30 c100 nopequ; do
  simbolos=0
  [ "$f" = nopequ ] && simbolos=200000
  r=$(QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$ventana" "$tmp/$f.asm" 2>/dev/null)
  eval "$(echo "$r" | tr ' ' '\n' | sed 's/^\([a-z_]*\)_kB=/\1=/')"
  printf '%-10s %10d %12d %12d %12d %12d %12d %12d %11d\n' "$f" "$bytes" "$vacia" "$carga" "$ensamblado" "$pasos" "$tecleo" \
    $((vacia + (3 * bytes + 100 * simbolos) / 1024)) "$tecla_us"
done
