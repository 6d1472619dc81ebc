#!/usr/bin/env bash
# Checks the packages that scripts/paquetes.sh left in paquetes/: lintian, the
# desktop entry, the AppStream file and the manual pages as installed, then
# installs them in a clean Debian root made with debootstrap: picaro-cli runs
# --version and the example's tests and is removed without leaving a file;
# picaro starts from its desktop entry's command under Xvfb.
# Ends with "N passed, N failed" and exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
herramientas=(lintian desktop-file-utils appstream groff mandoc man-db debootstrap xvfb x11-utils bash-completion zsh)
faltan=()
for p in "${herramientas[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltan+=("$p")
done
if [ ${#faltan[@]} -gt 0 ]; then
  echo "Instalando: ${faltan[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${faltan[@]}"
fi

shopt -s nullglob
cli=(paquetes/picaro-cli_*.deb)
win=(paquetes/picaro_*.deb)
cambios=(paquetes/*.changes)
[ ${#cli[@]} -eq 1 ] && [ ${#win[@]} -eq 1 ] && [ ${#cambios[@]} -eq 1 ] ||
  { echo "faltan los paquetes: bash scripts/paquetes.sh"; exit 1; }

tmp=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT
pasan=0
fallan=0
comprueba() {  # name, command...
  local nombre=$1
  shift
  echo "-- $nombre"
  if "$@" >"$tmp/salida" 2>&1; then
    pasan=$((pasan + 1))
    sed 's/^/   /' "$tmp/salida"
    echo "ok $nombre"
  else
    fallan=$((fallan + 1))
    sed 's/^/   /' "$tmp/salida"
    echo "FALLA $nombre"
  fi
}

mkdir "$tmp/deb"
dpkg-deb -x "${cli[0]}" "$tmp/deb"
dpkg-deb -x "${win[0]}" "$tmp/deb"

# Errors fail; the remaining tags, of any level, are printed.
comprueba "lintian" lintian --fail-on error --display-info --pedantic --display-experimental --allow-root --tag-display-limit 0 "${cambios[0]}"

comprueba "desktop-file-validate" desktop-file-validate "$tmp/deb/usr/share/applications/picaro.desktop"

comprueba "appstreamcli validate" appstreamcli validate --no-net --explain "$tmp"/deb/usr/share/metainfo/*.metainfo.xml

# A page is clean when neither renderer says anything about it.
paginas() {
  local p salida
  for p in "$tmp"/deb/usr/share/man/man1/*.1.gz; do
    echo "$(basename "$p")"
    # Named as installed: mandoc checks the section against the last dot of
    # the path, which a temporary folder's random name may hold.
    local pagina
    pagina="$tmp/$(basename "$p" .gz)"
    zcat "$p" >"$pagina"
    salida=$(groff -ww -man -Tutf8 "$pagina" 2>&1 >/dev/null)
    [ -z "$salida" ] || { echo "$salida"; return 1; }
    salida=$(mandoc -T lint -W all "$pagina" 2>&1)
    [ -z "$salida" ] || { echo "$salida"; return 1; }
    salida=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$p" 2>&1 >/dev/null)
    [ -z "$salida" ] || { echo "$salida"; return 1; }
  done
}
comprueba "páginas de manual (groff -ww, mandoc -T lint, man -l)" paginas

# The completion offers the commands, the options of one and files by extension.
completa() {
  bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    cd "$2"
    pide() { COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
             COMPREPLY=(); _picaro_cli; printf "%s " "${COMPREPLY[@]}"; echo; }
    pide picaro-cli p
    pide picaro-cli prueba --ju
    pide picaro-cli run p.asm -m 12
    pide picaro-cli prueba ""
    pide picaro-cli run ""
    pide picaro-cli run x --estimulo ""
  ' _ "$tmp/deb/usr/share/bash-completion/completions/picaro-cli" "$raiz/docs/ejemplo" >"$tmp/completado"
  cat "$tmp/completado"
  zsh -n "$tmp/deb/usr/share/zsh/vendor-completions/_picaro-cli" || return 1
  bash -n "$tmp/deb/usr/share/bash-completion/completions/picaro" || return 1
  diff <(sed 's/ *$//' "$tmp/completado") - <<'EOF'
prueba
--junit
12C508 12C509
parpadeo.prueba
parpadeo.asm
pulsador.txt
EOF
}
comprueba "completado de bash y zsh" completa

# A clean Debian root: only what debootstrap puts in it.
raizlimpia="$tmp/raiz"
fuera() { chroot "$raizlimpia" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
            DEBIAN_FRONTEND=noninteractive "$@"; }
ficheros() {  # every file of the root, but for the package system's own records
  (cd "$raizlimpia" && find . -xdev \( -path ./var/lib/dpkg -o -path ./var/lib/apt -o -path ./var/cache \
      -o -path ./var/log -o -path ./tmp -o -path ./root \) -prune -o -print | sort)
}
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
prepara() {
  debootstrap --variant=minbase "$suite" "$raizlimpia" http://deb.debian.org/debian >"$tmp/debootstrap.log" 2>&1 ||
    { tail -20 "$tmp/debootstrap.log"; return 1; }
  fuera apt-get update -qq
}
comprueba "raíz limpia de Debian ($suite, debootstrap)" prepara

instala_cli() {
  cp "${cli[0]}" "$raizlimpia/tmp/"
  cp docs/ejemplo/parpadeo.asm docs/ejemplo/parpadeo.prueba docs/ejemplo/pulsador.txt "$raizlimpia/tmp/"
  ficheros >"$tmp/antes"
  fuera dpkg-query -W -f='${Package}\n' | sort >"$tmp/paquetes-antes"
  fuera apt-get install -y -qq --no-install-recommends "/tmp/$(basename "${cli[0]}")" >/dev/null || return 1
  # It pulls nothing of Qt, nor anything a minimal system lacks.
  fuera dpkg-query -W -f='${Package}\n' | sort >"$tmp/paquetes-despues"
  echo "paquetes nuevos: $(comm -13 "$tmp/paquetes-antes" "$tmp/paquetes-despues" | tr '\n' ' ')"
  [ "$(comm -13 "$tmp/paquetes-antes" "$tmp/paquetes-despues")" = "picaro-cli" ] || return 1
  fuera picaro-cli --version | tee "$tmp/version"
  grep -qx "picaro-cli $(dpkg-deb -f "${cli[0]}" Version)" "$tmp/version" || return 1
  fuera sh -c 'cd /tmp && picaro-cli prueba parpadeo.prueba' | tee "$tmp/prueba"
  grep -qx "3 passed, 0 failed" "$tmp/prueba" || return 1
  fuera apt-get purge -y -qq picaro-cli >/dev/null || return 1
  ficheros >"$tmp/despues"
  diff "$tmp/antes" "$tmp/despues"
}
comprueba "picaro-cli instalado: --version, prueba y purge sin restos" instala_cli

instala_ventana() {
  cp "${win[0]}" "$raizlimpia/tmp/"
  fuera apt-get install -y -qq --no-install-recommends "/tmp/$(basename "${win[0]}")" >/dev/null || return 1
  # The Spanish translations of the toolkit's dialogs come with it.
  ls "$raizlimpia"/usr/share/qt6/translations/qtbase_es.qm || return 1
  # The desktop entry's command, without its field codes, on a display of
  # the host reached through the loopback.
  local orden
  orden=$(sed -n 's/^Exec=//p' "$raizlimpia/usr/share/applications/picaro.desktop" | sed 's/ *%[fFuU]//g')
  echo "Exec: $orden"
  local pantalla=99
  while [ -e "/tmp/.X$pantalla-lock" ]; do pantalla=$((pantalla + 1)); done
  Xvfb ":$pantalla" -listen tcp -nolisten unix -ac -screen 0 1280x1024x24 >"$tmp/xvfb.log" 2>&1 &
  xvfb=$!
  sleep 1
  fuera env DISPLAY="127.0.0.1:$pantalla" $orden /tmp/parpadeo.asm >"$tmp/ventana.log" 2>&1 &
  local ventana=$!
  local visto=""
  for _ in $(seq 1 40); do
    if DISPLAY="127.0.0.1:$pantalla" xwininfo -root -tree 2>/dev/null | grep -q '("picaro" "Picaro")'; then
      visto=1
      break
    fi
    sleep 0.5
  done
  kill "$ventana" 2>/dev/null
  wait "$ventana" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  xvfb=""
  cat "$tmp/ventana.log"
  [ -n "$visto" ] && echo "la ventana de Picaro se ha abierto"
}
comprueba "picaro instalado: arranca con la orden de su entrada de escritorio" instala_ventana

echo "$pasan passed, $fallan failed"
[ "$fallan" -eq 0 ]
