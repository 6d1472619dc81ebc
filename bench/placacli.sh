#!/usr/bin/env bash
# The cost of a board in picaro-cli run: three workloads (bench/cargas) run
# for 100,000,000 cycles without a board and with --placa (8 LEDs, an LCD
# and a terminal), best of three each; then the board examples of
# docs/placas with their own boards (teclado writes its port all the time
# while it scans). The goal: the board costs at most 10 % over the run
# without it on the workloads, at most 2x on the examples.
#   bash bench/placacli.sh [picaro-cli]     (default: build/cli/picaro-cli)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$raiz/build/cli/picaro-cli}"
command -v gpasm >/dev/null || { echo "hace falta gpasm (gputils)" >&2; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/t.placa" <<'FIN'
led L0 B0
led L1 B1
led L2 B2
led L3 B3
led L4 B4
led L5 B5
led L6 B6
led L7 B7
lcd LCD 16x2 rs=A0 e=A1 d4=C4 d5=C5 d6=C6 d7=C7
serie TERM tx=A2 rx=A3 9600
FIN
mejor() {
  local m=999999 t0 t1
  for _ in 1 2 3; do
    t0=$(date +%s.%N)
    "$cli" run "$@" >/dev/null 2>&1
    t1=$(date +%s.%N)
    m=$(awk -v a="$t0" -v b="$t1" -v m="$m" 'BEGIN { d = b - a; print (d < m ? d : m) }')
  done
  echo "$m"
}
printf '%-12s %10s %10s %8s\n' carga "sin placa" "con placa" coste
for f in decfsz tabla indirecto; do
  gpasm -q -a inhx8m -p p16c57 -D VECTOR=0x7FF -o "$tmp/b.hex" "$raiz/bench/cargas/$f.asm"
  grep -v '^:021FFE00' "$tmp/b.hex" >"$tmp/$f.hex"
  s=$(mejor "$tmp/$f.hex" -m 16C57 --ciclos 100000000)
  c=$(mejor "$tmp/$f.hex" -m 16C57 --ciclos 100000000 --placa "$tmp/t.placa")
  printf '%-12s %9.3fs %9.3fs %7.0f%%\n' "$f" "$s" "$c" "$(awk -v s="$s" -v c="$c" 'BEGIN { print (c / s - 1) * 100 }')"
done
for f in parpadeo contador hola teclado; do
  s=$(mejor "$raiz/docs/placas/$f.asm" -m 16C54 --ciclos 100000000)
  c=$(mejor "$raiz/docs/placas/$f.asm" -m 16C54 --ciclos 100000000 --placa "$raiz/docs/placas/$f.placa")
  printf '%-12s %9.3fs %9.3fs %7.0f%%\n' "$f" "$s" "$c" "$(awk -v s="$s" -v c="$c" 'BEGIN { print (c / s - 1) * 100 }')"
done
