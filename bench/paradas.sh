#!/usr/bin/env bash
# Data stops against a plain run: each workload of bench/cargas run by
# `picaro-cli run --ciclos` without a stop, with a stop on a register the
# loop writes at every turn (never true: each write is checked and the run
# goes on), and with a stop on a register it never writes; the three in
# turn, best of a few runs. The goal is at most twice the plain run.
#   bash bench/paradas.sh [picaro-cli]     (default: build/cli/picaro-cli)
# PICARO_CICLOS and PICARO_VECES change the cycles and the runs of each.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$raiz/build/cli/picaro-cli}"
ciclos=${PICARO_CICLOS:-200000000}
veces=${PICARO_VECES:-3}
command -v gpasm >/dev/null || { echo "falta gpasm (paquete gputils)" >&2; exit 1; }
[ -x "$cli" ] || { echo "no encuentro picaro-cli en $cli" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

ahora() { date +%s.%N; }
mejor() { awk -v a="$1" -v b="$2" -v m="$3" 'BEGIN { d = b - a; print (d < m ? d : m) }'; }

# carga NAME SOURCE MODEL VECTOR WATCHDOG WRITTEN-EVERY-TURN NEVER-WRITTEN
carga() {
  local nombre=$1 fuente=$2 modelo=$3 vector=$4 wdt=$5 escrita=$6 quieta=$7
  local proc hex=$tmp/$nombre.hex
  proc=p$(tr '[:upper:]' '[:lower:]' <<<"$modelo")
  gpasm -q -a inhx8m -p "$proc" -D VECTOR="$vector" -o "$tmp/bruto.hex" "$raiz/bench/cargas/$fuente"
  grep -v '^:021FFE00' "$tmp/bruto.hex" >"$hex"
  local op=(run "$hex" -m "$modelo" --ciclos "$ciclos")
  [ "$wdt" = 1 ] && op+=(--wdt)
  local sin=999 con=999 lejos=999 t0 t1 t2 t3
  for ((i = 0; i < veces; i++)); do
    t0=$(ahora)
    "$cli" "${op[@]}" >/dev/null
    t1=$(ahora)
    "$cli" "${op[@]}" --parar-si "$escrita" >"$tmp/con.out"
    t2=$(ahora)
    "$cli" "${op[@]}" --parar-si "$quieta" >/dev/null
    t3=$(ahora)
    sin=$(mejor "$t0" "$t1" "$sin")
    con=$(mejor "$t1" "$t2" "$con")
    lejos=$(mejor "$t2" "$t3" "$lejos")
  done
  if grep -q '^PARADA' "$tmp/con.out"; then echo "la parada $escrita saltó en $nombre" >&2; exit 1; fi
  awk -v n="$nombre" -v s="$sin" -v c="$con" -v l="$lejos" -v e="$escrita" 'BEGIN {
    printf "%-24s %7.3f s %7.3f s %6.2f %-8s %7.3f s %6.2f\n", n, s, c, c / s, e, l, l / s }'
}

echo "ciclos: $ciclos por carga, mejor de $veces"
printf '%-24s %9s %9s %6s %-8s %9s %6s\n' carga "sin" "escrita" razón parada "lejana" razón
carga "(a) decfsz 16C54" decfsz.asm 16C54 0x1FF 0 "F08>FF" "F1F=1"
carga "(b) indirecto 16C56" indirecto.asm 16C56 0x3FF 0 "F08>FF" "F0F=1"
carga "(b) indirecto 16C57" indirecto.asm 16C57 0x7FF 0 "F08>FF" "F0F=1"
carga "(c) temporizador 12C509" temporizador.asm 12C509 0x3FF 1 "F10>FF" "F1F=1"
carga "(d) tabla 16C54" tabla.asm 16C54 0x1FF 0 "F09>FF" "F1F=1"
carga "(e) gpio 12C509" gpio.asm 12C509 0x3FF 0 "F07>FF" "F1F=1"
echo "objetivo: razón <= 2 con una parada puesta"
