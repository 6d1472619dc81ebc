#!/usr/bin/env bash
# picaro-cli run against gpsim on five workloads (bench/cargas): each one HEX
# run for the same instruction cycles (200,000,000) by `picaro-cli run
# --ciclos` and by `gpsim -i` (reset, break c, run), each as a whole process,
# the two in turn, best of a few runs. Prints both times, the ratio and the
# nanoseconds per instruction. The goal is a ratio of at least 12 on every
# workload. The last two columns run the same instructions by steps (-n),
# without and with the history that --atras keeps, and what the history
# costs; the goal there is at most 10 %.
#   bash bench/velocidad.sh [picaro-cli]     (default: build/cli/picaro-cli)
# PICARO_CICLOS and PICARO_VECES change the cycles and the runs of each.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$raiz/build/cli/picaro-cli}"
ciclos=${PICARO_CICLOS:-200000000}
veces=${PICARO_VECES:-3}
for p in gpasm gpsim; do
  command -v "$p" >/dev/null || { echo "falta $p (paquetes gputils y gpsim)" >&2; exit 1; }
done
[ -x "$cli" ] || { echo "no encuentro picaro-cli en $cli" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

ahora() { date +%s.%N; }

# carga NAME SOURCE MODEL VECTOR WATCHDOG GPSIM(1 compared, 0 Picaro alone)
carga() {
  local nombre=$1 fuente=$2 modelo=$3 vector=$4 wdt=$5 conpar=$6
  local proc hex=$tmp/$nombre.hex
  proc=p$(tr '[:upper:]' '[:lower:]' <<<"$modelo")
  gpasm -q -a inhx8m -p "$proc" -D VECTOR="$vector" -o "$tmp/bruto.hex" "$raiz/bench/cargas/$fuente"
  grep -v '^:021FFE00' "$tmp/bruto.hex" >"$hex"  # no configuration word: gpsim's is set below
  local opciones=(-m "$modelo")
  [ "$wdt" = 1 ] && opciones+=(--wdt)
  # Instructions per cycle, from a run of a million steps.
  local muestra
  muestra=$("$cli" run "$hex" "${opciones[@]}" -n 1000000 2>/dev/null | sed -n 's/.*CICLOS=\([0-9]*\).*/\1/p')
  # The watchdog is on in gpsim's default configuration word: off unless
  # the workload has it; on the 12C50x GP3 is a pin, not /MCLR, as here.
  local config=0xFFB
  [ "$wdt" = 1 ] && config=0xFFF
  [[ $modelo == 12C* ]] && config=$(printf '0x%X' $((config & ~0x10)))
  {
    echo "$proc.CONFIG = $config"
    printf 'reset\nbreak c %d\nrun\nquit\n' "$ciclos"
  } >"$tmp/gpsim.txt"
  local pasos
  pasos=$(awk -v c="$ciclos" -v m="$muestra" 'BEGIN { printf "%d", c * 1000000 / m }')
  local mejorp=999999 mejorg=999999 mejors=999999 mejorh=999999 t0 t1 t2
  for ((i = 0; i < veces; i++)); do
    t0=$(ahora)
    "$cli" run "$hex" "${opciones[@]}" -n "$pasos" >/dev/null 2>&1
    t1=$(ahora)
    "$cli" run "$hex" "${opciones[@]}" -n "$pasos" --atras 0 >/dev/null 2>&1
    t2=$(ahora)
    mejors=$(awk -v a="$t0" -v b="$t1" -v m="$mejors" 'BEGIN { d = b - a; print (d < m ? d : m) }')
    mejorh=$(awk -v a="$t1" -v b="$t2" -v m="$mejorh" 'BEGIN { d = b - a; print (d < m ? d : m) }')
    t0=$(ahora)
    "$cli" run "$hex" "${opciones[@]}" --ciclos "$ciclos" >"$tmp/picaro.out" 2>/dev/null
    t1=$(ahora)
    mejorp=$(awk -v a="$t0" -v b="$t1" -v m="$mejorp" 'BEGIN { d = b - a; print (d < m ? d : m) }')
    if [ "$conpar" = 1 ]; then
      gpsim -i -p "$proc" "$hex" <"$tmp/gpsim.txt" >"$tmp/gpsim.out" 2>&1
      t2=$(ahora)
      grep -q 'cycle break' "$tmp/gpsim.out" || { echo "gpsim no llegó a la parada:" >&2; tail "$tmp/gpsim.out" >&2; exit 1; }
      mejorg=$(awk -v a="$t1" -v b="$t2" -v m="$mejorg" 'BEGIN { d = b - a; print (d < m ? d : m) }')
    fi
  done
  awk -v n="$nombre" -v p="$mejorp" -v g="$mejorg" -v c="$ciclos" -v m="$muestra" -v par="$conpar" \
      -v s="$mejors" -v h="$mejorh" 'BEGIN {
    ins = c * 1000000 / m;
    coste = (h - s) * 100 / s;
    if (par == 1)
      printf "%-22s %7.3f s %7.3f s %7.2f %8.2f %8.2f %7.3f s %6.1f %%\n", n, p, g, g / p, p * 1e9 / ins, g * 1e9 / ins, h, coste;
    else
      printf "%-22s %7.3f s %9s %7s %8.2f %8s %7.3f s %6.1f %%\n", n, p, "-", "-", p * 1e9 / ins, "-", h, coste;
  }'
}

echo "ciclos: $ciclos por carga, mejor de $veces"
printf '%-22s %9s %9s %7s %8s %8s %9s %8s\n' carga picaro-cli gpsim razón "ns/ins" "ns/ins" historia coste
printf '%-22s %9s %9s %7s %8s %8s %9s %8s\n' "" "" "" "" picaro gpsim "(-n)" ""
carga "(a) decfsz 16C54" decfsz.asm 16C54 0x1FF 0 1
carga "(b) indirecto 16C56" indirecto.asm 16C56 0x3FF 0 1
carga "(b) indirecto 16C57" indirecto.asm 16C57 0x7FF 0 0
carga "(c) temporizador 12C509" temporizador.asm 12C509 0x3FF 1 1
carga "(d) tabla 16C54" tabla.asm 16C54 0x1FF 0 1
carga "(e) gpio 12C509" gpio.asm 12C509 0x3FF 0 1
echo "objetivo: razón >= 12 en cada carga; coste de la historia <= 10 %"

# Memory stays flat in a long run: the largest resident size of (a) for
# 10^10 cycles against its size for the cycles above.
if command -v /usr/bin/time >/dev/null; then
  gpasm -q -a inhx8m -p p16c54 -D VECTOR=0x1FF -o "$tmp/a.hex" "$raiz/bench/cargas/decfsz.asm"
  corta=$(/usr/bin/time -f %M "$cli" run "$tmp/a.hex" -m 16C54 --ciclos "$ciclos" 2>&1 >/dev/null | tail -n 1)
  t0=$(ahora)
  larga=$(/usr/bin/time -f %M "$cli" run "$tmp/a.hex" -m 16C54 --ciclos 10000000000 2>&1 >/dev/null | tail -n 1)
  t1=$(ahora)
  awk -v c="$corta" -v l="$larga" -v a="$t0" -v b="$t1" -v n="$ciclos" 'BEGIN {
    printf "memoria máxima de (a): %d KiB con %d ciclos, %d KiB con 10^10 (%.1f s)\n", c, n, l, b - a }'
fi
