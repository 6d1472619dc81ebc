#!/usr/bin/env bash
# Data stops against a plain run: each workload of bench/cargas run by
# `picaro-cli run --ciclos` without a stop and with each of a few stops that
# never fire: on a register the loop writes at every turn (each write is
# checked and the run goes on), on one it never writes, on W and on
# STATUS (checked at each step that may change them) and on TMR0 (checked
# at the ticks that may change its truth). All in turn, best of a few runs;
# the ratio is to the plain run. The goal is at most twice the plain run.
#   bash bench/paradas.sh [picaro-cli [another picaro-cli]]
# With a second picaro-cli (another build), its plain run is timed in turn
# with this one's, and the ratio of the two is shown last.
# PICARO_CICLOS and PICARO_VECES change the cycles and the runs of each.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$raiz/build/cli/picaro-cli}"
otro="${2:-}"
ciclos=${PICARO_CICLOS:-200000000}
veces=${PICARO_VECES:-3}
command -v gpasm >/dev/null || { echo "falta gpasm (paquete gputils)" >&2; exit 1; }
[ -x "$cli" ] || { echo "no encuentro picaro-cli en $cli" >&2; exit 1; }
[ -z "$otro" ] || [ -x "$otro" ] || { echo "no encuentro picaro-cli en $otro" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

ahora() { date +%s.%N; }
mejor() { awk -v a="$1" -v b="$2" -v m="$3" 'BEGIN { d = b - a; print (d < m ? d : m) }'; }

# carga NAME SOURCE MODEL VECTOR WATCHDOG STOP...
carga() {
  local nombre=$1 fuente=$2 modelo=$3 vector=$4 wdt=$5
  shift 5
  local paradas=("$@")
  local proc hex=$tmp/$nombre.hex
  proc=p$(tr '[:upper:]' '[:lower:]' <<<"$modelo")
  gpasm -q -a inhx8m -p "$proc" -D VECTOR="$vector" -o "$tmp/bruto.hex" "$raiz/bench/cargas/$fuente"
  grep -v '^:021FFE00' "$tmp/bruto.hex" >"$hex"
  local op=(run "$hex" -m "$modelo" --ciclos "$ciclos")
  [ "$wdt" = 1 ] && op+=(--wdt)
  local sin=999 ref=999 t0 t1 j
  local mejores=()
  for j in "${!paradas[@]}"; do mejores[j]=999; done
  for ((i = 0; i < veces; i++)); do
    t0=$(ahora)
    "$cli" "${op[@]}" >/dev/null
    t1=$(ahora)
    sin=$(mejor "$t0" "$t1" "$sin")
    if [ -n "$otro" ]; then
      t0=$(ahora)
      "$otro" "${op[@]}" >/dev/null
      t1=$(ahora)
      ref=$(mejor "$t0" "$t1" "$ref")
    fi
    for j in "${!paradas[@]}"; do
      t0=$(ahora)
      "$cli" "${op[@]}" --parar-si "${paradas[j]}" >"$tmp/con.out"
      t1=$(ahora)
      mejores[j]=$(mejor "$t0" "$t1" "${mejores[j]}")
      if grep -q '^PARADA' "$tmp/con.out"; then echo "la parada ${paradas[j]} saltó en $nombre" >&2; exit 1; fi
    done
  done
  local linea
  linea=$(printf '%-24s %7.3f s' "$nombre" "$sin")
  for j in "${!paradas[@]}"; do
    linea+=$(awk -v p="${paradas[j]}" -v t="${mejores[j]}" -v s="$sin" 'BEGIN { printf "  %-7s %5.2f", p, t / s }')
  done
  [ -n "$otro" ] && linea+=$(awk -v r="$ref" -v s="$sin" 'BEGIN { printf "  otro %7.3f s %5.3f", r, s / r }')
  echo "$linea"
}

echo "ciclos: $ciclos por carga, mejor de $veces; tras cada parada, la razón a la marcha sin ella"
echo "(escrita en cada vuelta, nunca escrita, W, STATUS, TMR0)"
carga "(a) decfsz 16C54" decfsz.asm 16C54 0x1FF 0 "F08>FF" "F1F=1" "W>FF" "STATUS>FF" "TMR0=FF"
carga "(b) indirecto 16C56" indirecto.asm 16C56 0x3FF 0 "F08>FF" "F0F=1" "W>FF" "STATUS>FF" "TMR0=FF"
carga "(b) indirecto 16C57" indirecto.asm 16C57 0x7FF 0 "F08>FF" "F0F=1" "W>FF" "STATUS>FF" "TMR0=FF"
carga "(c) temporizador 12C509" temporizador.asm 12C509 0x3FF 1 "F10>FF" "F1F=1" "W>FF" "STATUS>FF" "TMR0=FF"
carga "(d) tabla 16C54" tabla.asm 16C54 0x1FF 0 "F09>FF" "F1F=1" "W>FF" "STATUS>FF" "TMR0=FF"
carga "(e) gpio 12C509" gpio.asm 12C509 0x3FF 0 "F07>FF" "F1F=1" "W>FF" "STATUS>FF" "TMR0=FF"
echo "objetivo: razón <= 2 con una parada puesta"
