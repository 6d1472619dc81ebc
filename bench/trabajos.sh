#!/usr/bin/env bash
# What -j buys: picaro-cli prueba of one file of 200 cases, each running a
# busy loop for a few million cycles, with -j 1 and with -j 8 (best of a few
# runs each). The outputs must be the same; prints both times and the ratio.
#   bash bench/trabajos.sh [picaro-cli]     (default: build/cli/picaro-cli)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$raiz/build/cli/picaro-cli}"
casos=${PICARO_CASOS:-200}
ciclos=${PICARO_CICLOS:-5000000}
veces=${PICARO_VECES:-3}
[ -x "$cli" ] || { echo "no encuentro picaro-cli en $cli" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
printf 'LAZO:   INCF 10,1\r\n        MOVF 10,W\r\n        MOVWF 6\r\n        DECFSZ 11,1\r\n        GOTO LAZO\r\n        GOTO LAZO\r\n' >"$tmp/p.asm"
{
  printf 'programa p.asm\nmodelo 16C54\n'
  for ((i = 0; i < casos; i++)); do
    printf 'caso c%d\n  ejecuta %d ciclos\n  espera TRISB=FF\n' "$i" "$((ciclos + i * 1000))"
  done
} >"$tmp/t.prueba"

mejor() {  # -j value
  local m=999999 t0 t1
  for ((v = 0; v < veces; v++)); do
    t0=$(date +%s.%N)
    (cd "$tmp" && "$cli" prueba t.prueba -j "$1" >"$tmp/j$1.out")
    t1=$(date +%s.%N)
    m=$(awk -v a="$t0" -v b="$t1" -v m="$m" 'BEGIN { d = b - a; print (d < m ? d : m) }')
  done
  echo "$m"
}
uno=$(mejor 1)
ocho=$(mejor 8)
cmp -s "$tmp/j1.out" "$tmp/j8.out" || { echo "la salida de -j 8 no es la de -j 1" >&2; exit 1; }
awk -v u="$uno" -v o="$ocho" -v n="$casos" -v c="$ciclos" 'BEGIN {
  printf "%d casos de unos %d ciclos\n-j 1: %.2f s\n-j 8: %.2f s  (%.1f veces más rápido)\n", n, c, u, o, u / o }'
