#!/usr/bin/env bash
# What stimuli and waveforms cost: one program run for 200,000,000
# instruction cycles in picaro-cli plain, with a stimulus that changes a pin
# every 1000 cycles, and with --vcd (to /dev/null, the writer alone, and to a
# file). Prints each time and its ratio to the plain run.
#   bash bench/estimulos.sh [picaro-cli]     (default: build/cli/picaro-cli)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$raiz/build/cli/picaro-cli}"
ciclos=200000000
[ -x "$cli" ] || { echo "no encuentro picaro-cli en $cli" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# The busy loop of bench/velocidad.sh: a table call, indirect stores,
# arithmetic, a bit test and a counted inner loop; B0 is an input.
cat >"$tmp/prog.asm" <<'ASM'
INICIO: MOVLW 10
        MOVWF 04
        MOVLW 10
        MOVWF 08
BUCLE:  MOVF 08,W
        ANDLW 03
        CALL TABLA
        ADDWF 09,1
        MOVWF 00
        INCF 04,1
        BSF 04,4
        RLF 0A,1
        BTFSC 03,0
        INCF 0B,1
        SWAPF 0A,W
        XORWF 0C,1
        DECFSZ 08,1
        GOTO BUCLE
        GOTO INICIO
TABLA:  ADDWF 02,1
        RETLW 01
        RETLW 02
        RETLW 04
        RETLW 08
        ORG 1FF
        GOTO INICIO
ASM
awk -v n="$ciclos" 'BEGIN { for (c = 1000; c <= n; c += 1000) printf "%d B0=%d\n", c, (c / 1000) % 2 }' >"$tmp/e.txt"

ahora() { date +%s.%N; }
mide() {  # name, args...
  local nombre=$1; shift
  local t0 t1
  t0=$(ahora)
  "$cli" run "$tmp/prog.asm" -m 16C54 --ciclos "$ciclos" "$@" >"$tmp/$nombre.out"
  t1=$(ahora)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }'
}
normal=$(mide normal)
estimulo=$(mide estimulo --estimulo "$tmp/e.txt")
vcdnulo=$(mide vcdnulo --vcd /dev/null)
vcd=$(mide vcd --vcd "$tmp/o.vcd")
tamano=$(stat -c %s "$tmp/o.vcd")
# The stimulus changes the state the program sees; each run must end where
# its own count says.
grep -q "CICLOS=" "$tmp/estimulo.out"
awk -v n="$ciclos" -v p="$normal" -v e="$estimulo" -v z="$vcdnulo" -v v="$vcd" -v t="$tamano" \
    -v s="$(wc -l <"$tmp/e.txt")" 'BEGIN {
  printf "ciclos:                    %d\n", n;
  printf "normal:                    %.2f s\n", p;
  printf "--estimulo (%d sucesos): %.2f s  (x%.2f)\n", s, e, e / p;
  printf "--vcd /dev/null:           %.2f s  (x%.2f)\n", z, z / p;
  printf "--vcd fichero:             %.2f s  (x%.2f), %.0f MB\n", v, v / p, t / 1e6;
}'
