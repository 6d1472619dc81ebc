#!/usr/bin/env bash
# What waveforms and stimuli cost in picaro-cli run, against a plain run of
# the same workload (bench/cargas) for the same cycles, each as a whole
# process, best of a few runs: --vcd /dev/null with every signal, with the
# pins only (--senales), and 100,000 stimulus events. With a second
# picaro-cli (say main's), its plain run is timed in turn with this one's,
# so that a slower run without waveforms shows.
#   bash bench/ondas.sh [picaro-cli] [otro-picaro-cli]   (default: build/cli/picaro-cli)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$raiz/build/cli/picaro-cli}"
otro="${2:-}"
ciclos=${PICARO_CICLOS:-200000000}
veces=${PICARO_VECES:-3}
eventos=100000
[ -x "$cli" ] || { echo "no encuentro picaro-cli en $cli" >&2; exit 1; }
command -v gpasm >/dev/null || { echo "falta gpasm (paquete gputils)" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
awk -v n="$ciclos" -v k="$eventos" 'BEGIN { for (i = 1; i <= k; i++) printf "%d B0=%d\n", int(i * n / (k + 1)), i % 2 }' \
    >"$tmp/e.txt"

ahora() { date +%s.%N; }
mejor() {  # binary, args...: the best of `veces` runs, in seconds
  local b=$1 m=999999 t0 t1
  shift
  for ((i = 0; i < veces; i++)); do
    t0=$(ahora)
    "$b" "$@" >/dev/null 2>&1
    t1=$(ahora)
    m=$(awk -v a="$t0" -v b="$t1" -v m="$m" 'BEGIN { d = b - a; print (d < m ? d : m) }')
  done
  echo "$m"
}

printf '%-10s %8s %8s %8s %8s %10s' carga normal vcd pines x100k "us/suceso"
[ -n "$otro" ] && printf ' %8s' otro
printf '\n'
for c in gpio:gpio.asm:12C509:0x3FF decfsz:decfsz.asm:16C54:0x1FF tabla:tabla.asm:16C57:0x7FF; do
  IFS=: read -r nombre fuente modelo vector <<<"$c"
  proc=p$(tr '[:upper:]' '[:lower:]' <<<"$modelo")
  gpasm -q -a inhx8m -p "$proc" -D VECTOR="$vector" -o "$tmp/b.hex" "$raiz/bench/cargas/$fuente"
  grep -v '^:021FFE00' "$tmp/b.hex" >"$tmp/$nombre.hex"
  pines=$("$cli" run "$tmp/$nombre.hex" -m "$modelo" -n 0 --vcd /dev/null --senales ZZ 2>&1 | sed -n 's/.*(hay \(.*\), W,.*/\1/p' | tr -d ' ' || true)
  [ -n "$pines" ] || pines=$(printf 'B%d,' 0 1 2 3 4 5 6 7 | sed 's/,$//')
  a=(run "$tmp/$nombre.hex" -m "$modelo" --ciclos "$ciclos")
  e=B0
  [[ $modelo == 12C* ]] && { e=GP0; sed 's/B0=/GP0=/' "$tmp/e.txt" >"$tmp/e2.txt"; } || cp "$tmp/e.txt" "$tmp/e2.txt"
  n=$(mejor "$cli" "${a[@]}")
  o=""
  [ -n "$otro" ] && o=$(mejor "$otro" "${a[@]}")
  v=$(mejor "$cli" "${a[@]}" --vcd /dev/null)
  p=$(mejor "$cli" "${a[@]}" --vcd /dev/null --senales "$pines")
  s=$(mejor "$cli" "${a[@]}" --estimulo "$tmp/e2.txt")
  awk -v c="$nombre" -v n="$n" -v v="$v" -v p="$p" -v s="$s" -v o="$o" -v k="$eventos" 'BEGIN {
    printf "%-10s %7.2fs %7.1fx %7.2fx %7.2fx %10.3f", c, n, v / n, p / n, s / n, (s - n) * 1e6 / k;
    if (o != "") printf " %7.2fs", o;
    printf "\n" }'
done
