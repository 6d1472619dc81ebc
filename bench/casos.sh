#!/usr/bin/env bash
# What many test cases with a waveform each cost: picaro-cli prueba of one
# file of N cases, each writing its own VCD, against the same cases without
# waveforms. Checking the names is linear: the time per case should not grow
# with N (what remains is the disk: each waveform is synced and renamed).
#   bash bench/casos.sh [picaro-cli] [N ...]   (default: build/cli/picaro-cli, 500 2000 10000)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$raiz/build/cli/picaro-cli}"
shift || true
cuentas=("$@")
[ ${#cuentas[@]} -gt 0 ] || cuentas=(500 2000 10000)
[ -x "$cli" ] || { echo "no encuentro picaro-cli en $cli" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
printf 'LAZO: BSF 6,0\r\n      BCF 6,0\r\n      GOTO LAZO\r\n' >"$tmp/p.asm"
for n in "${cuentas[@]}"; do
    for vcd in 0 1; do
        f="$tmp/c$n-$vcd.prueba"
        {
            printf 'programa p.asm\nmodelo 16C54\n'
            for ((i = 0; i < n; i++)); do
                printf 'caso c%d\n' "$i"
                if [ "$vcd" = 1 ]; then printf '  vcd ondas/c%d.vcd\n' "$i"; fi
                printf '  ejecuta 10 pasos\n'
            done
        } >"$f"
        rm -rf "$tmp/ondas" && mkdir "$tmp/ondas"
        inicio=$(date +%s.%N)
        (cd "$tmp" && "$cli" prueba "$(basename "$f")" >/dev/null)
        fin=$(date +%s.%N)
        printf '%6d casos %-8s %8.2f s\n' "$n" "$([ "$vcd" = 1 ] && echo 'con VCD' || echo 'sin VCD')" \
            "$(echo "$fin - $inicio" | bc)"
    done
done
