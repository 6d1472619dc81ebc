#!/usr/bin/env bash
# Assembles one 2048-instruction program with labels and comments with
# picaro-cli asm and with gpasm (the same program in each one's language),
# each as a whole process on this machine, and prints both times and their
# ratio. Each is run `veces` times in a row so that the figure is more than
# the noise of one start-up; the goal is a ratio of at least 1.
#   bash bench/ensamblado.sh [picaro-cli]     (default: build/cli/picaro-cli)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$raiz/build/cli/picaro-cli}"
veces=20
command -v gpasm >/dev/null || { echo "falta gpasm (paquete gputils)" >&2; exit 1; }
[ -x "$cli" ] || { echo "no encuentro picaro-cli en $cli" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# Labels every eight words in the first 256 (where CALL reaches), jumps and
# calls to them, EQU symbols, byte, bit and literal operations, a comment on
# every line.
generador=$(cat <<'AWK'
BEGIN {
  ops[0] = "MOVLW"; ops[1] = "MOVWF"; ops[2] = "ADDWF"; ops[3] = "BSF";
  ops[4] = "BTFSC"; ops[5] = "DECFSZ"; ops[6] = "GOTO"; ops[7] = "CALL";
  ops[8] = "XORLW"; ops[9] = "SWAPF"; ops[10] = "CLRF"; ops[11] = "NOP";
  pic = dialecto == "picaro";
  if (!pic) print "        processor 16c57";
  printf "%s EQU %s10\n", pic ? "CUENTA:" : "CUENTA ", pic ? "" : "0x";
  printf "%s EQU %s11\n", pic ? "OTRO:  " : "OTRO   ", pic ? "" : "0x";
  for (i = 0; i < 2048; i++) {
    etiqueta = (i < 256 && i % 8 == 0) ? sprintf("L%03X", i) : "";
    op = ops[(i * 7 + int(i / 13)) % 12];
    destino = sprintf("L%03X", ((i * 37) % 32) * 8);
    h = pic ? "0" : "0x";  # a number starts with a digit here
    if (op == "MOVLW" || op == "XORLW") arg = h sprintf("%02X", i % 256);
    else if (op == "MOVWF" || op == "CLRF") arg = (i % 3 == 0) ? "CUENTA" : h sprintf("%02X", 8 + i % 24);
    else if (op == "ADDWF" || op == "SWAPF" || op == "DECFSZ") arg = ((i % 2) ? "OTRO" : h sprintf("%02X", 8 + i % 24)) ",1";
    else if (op == "BSF" || op == "BTFSC") arg = h sprintf("%02X", 8 + i % 24) "," (i % 8);
    else if (op == "GOTO" || op == "CALL") arg = destino;
    else arg = "";
    if (pic) printf "%-8s%-7s %-12s; instrucción %d\n", etiqueta == "" ? "" : etiqueta ":", op, arg, i;
    else printf "%-8s%-7s %-12s; instrucción %d\n", etiqueta, op, arg, i;
  }
  print pic ? "        END" : "        end";
}
AWK
)
awk -v dialecto=picaro "$generador" >"$tmp/prog.asm"
awk -v dialecto=gpasm "$generador" >"$tmp/prog_gp.asm"

# The two programs are the same: the same words come out (gpasm's
# configuration word left out).
"$cli" asm "$tmp/prog.asm" -m 16C57 -o "$tmp/picaro.hex"
gpasm -q -a inhx8m -p p16c57 -o "$tmp/gp.hex" "$tmp/prog_gp.asm" >/dev/null
grep -v '^:021FFE00' "$tmp/gp.hex" >"$tmp/gp_sin.hex"
cmp -s <("$cli" dis "$tmp/picaro.hex" -m 16C57) <("$cli" dis "$tmp/gp_sin.hex" -m 16C57) ||
  { echo "los dos programas no dan las mismas palabras" >&2; exit 1; }

ahora() { date +%s.%N; }
t0=$(ahora)
for ((i = 0; i < veces; i++)); do "$cli" asm "$tmp/prog.asm" -m 16C57 -o "$tmp/picaro.hex"; done
t1=$(ahora)
for ((i = 0; i < veces; i++)); do gpasm -q -a inhx8m -p p16c57 -o "$tmp/gp.hex" "$tmp/prog_gp.asm" >/dev/null; done
t2=$(ahora)

awk -v a="$t0" -v b="$t1" -v c="$t2" -v n="$veces" 'BEGIN {
  p = (b - a) / n; g = (c - b) / n;
  printf "instrucciones: 2048 (%d veces cada uno)\n", n;
  printf "picaro-cli:    %.1f ms\n", p * 1000;
  printf "gpasm:         %.1f ms\n", g * 1000;
  printf "razón:         %.2f (gpasm / picaro-cli; objetivo >= 1)\n", g / p;
}'
