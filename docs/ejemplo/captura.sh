#!/usr/bin/env bash
# Runs the example's tests and writes docs/ondas.png: the waveform of the
# case "el botón lo despierta" in GTKWave, under a virtual display.
#   bash docs/ejemplo/captura.sh [picaro-cli]     (default: build/cli/picaro-cli)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
cli="${1:-$raiz/build/cli/picaro-cli}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cp "$raiz"/docs/ejemplo/parpadeo.asm "$raiz"/docs/ejemplo/parpadeo.prueba "$raiz"/docs/ejemplo/pulsador.txt "$tmp"
(cd "$tmp" && "$cli" prueba parpadeo.prueba)
cat >"$tmp/vista.tcl" <<'TCL'
gtkwave::addSignalsFromList [list PIC12C508.GP3 PIC12C508.GP2 PIC12C508.SLEEP PIC12C508.PC PIC12C508.W PIC12C508.STATUS]
gtkwave::/Time/Zoom/Zoom_Best_Fit
TCL
cd "$tmp"
xvfb-run -a -s "-screen 0 1010x330x24" sh -c \
  'gtkwave -S vista.tcl parpadeo.vcd >/dev/null 2>&1 & pid=$!; sleep 6; import -window root ondas.png; kill $pid'
cp ondas.png "$raiz/docs/ondas.png"
echo "docs/ondas.png"
