#!/usr/bin/env bash
# A program that runs off its end: one instruction, then the rest of memory
# empty, crossed between two instructions without a cycle. Prints the time of
# `picaro-cli run --ciclos` per model and per lap of memory; the goal is that
# a lap costs no more than a few instructions.
#   bash bench/vacia.sh [picaro-cli]     (default: build/cli/picaro-cli)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$raiz/build/cli/picaro-cli}"
ciclos=${PICARO_CICLOS:-1000000}
[ -x "$cli" ] || { echo "no encuentro picaro-cli en $cli" >&2; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
printf ' INCF 10,1\n' >"$tmp/p.asm"
printf '%-7s %10s %12s\n' modelo segundos "ns/vuelta"
for m in 16C54 16C57; do
  inicio=$(date +%s.%N)
  "$cli" run "$tmp/p.asm" -m "$m" --ciclos "$ciclos" >/dev/null
  fin=$(date +%s.%N)
  awk -v m="$m" -v a="$inicio" -v b="$fin" -v c="$ciclos" \
    'BEGIN { printf "%-7s %10.3f %12.1f\n", m, b - a, (b - a) * 1e9 / c }'
done
