#!/usr/bin/env bash
# Runs one program for 200,000,000 instruction cycles in picaro-cli and in
# gpsim, each as a whole process on this machine, once, and prints both
# times and their ratio. The goal is a ratio of at least 2.
#   bash bench/velocidad.sh [picaro-cli]     (default: build/cli/picaro-cli)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$raiz/build/cli/picaro-cli}"
ciclos=200000000
for p in gpasm gpsim; do
  command -v "$p" >/dev/null || { echo "falta $p (paquetes gputils y gpsim)" >&2; exit 1; }
done
[ -x "$cli" ] || { echo "no encuentro picaro-cli en $cli" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# A busy loop of ordinary work: a table call, indirect stores, arithmetic,
# a bit test and a counted inner loop.
cat >"$tmp/prog.asm" <<'ASM'
        org 0
inicio  movlw 0x10
        movwf 0x04
        movlw 0x10
        movwf 0x08
bucle   movf 0x08,w
        andlw 0x03
        call tabla
        addwf 0x09,f
        movwf 0x00
        incf 0x04,f
        bsf 0x04,4
        rlf 0x0a,f
        btfsc 0x03,0
        incf 0x0b,f
        swapf 0x0a,w
        xorwf 0x0c,f
        decfsz 0x08,f
        goto bucle
        goto inicio
tabla   addwf 0x02,f
        retlw 0x01
        retlw 0x02
        retlw 0x04
        retlw 0x08
        org 0x1ff
        goto inicio
        end
ASM
gpasm -q -a inhx8m -p p16c54 -o "$tmp/bruto.hex" "$tmp/prog.asm"
grep -v '^:021FFE00' "$tmp/bruto.hex" >"$tmp/prog.hex"
printf 'reset\nbreak c %d\nrun\nquit\n' "$ciclos" >"$tmp/gpsim.txt"

ahora() { date +%s.%N; }
t0=$(ahora)
"$cli" run "$tmp/prog.hex" -m 16C54 --ciclos "$ciclos" >"$tmp/picaro.out"
t1=$(ahora)
gpsim -i -p p16c54 "$tmp/prog.hex" <"$tmp/gpsim.txt" >"$tmp/gpsim.out" 2>&1
t2=$(ahora)

grep -q 'cycle break' "$tmp/gpsim.out" || { echo "gpsim no llegó a la parada:" >&2; tail "$tmp/gpsim.out" >&2; exit 1; }
awk -v a="$t0" -v b="$t1" -v c="$t2" -v n="$ciclos" 'BEGIN {
  p = b - a; g = c - b;
  printf "ciclos:     %d\n", n;
  printf "picaro-cli: %.2f s\n", p;
  printf "gpsim:      %.2f s\n", g;
  printf "razón:      %.2f (gpsim / picaro-cli; objetivo >= 2)\n", g / p;
}'
