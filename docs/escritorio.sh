#!/usr/bin/env bash
# Writes docs/picaro-escritorio.png, the screenshot of the AppStream file: the
# window with the example's program assembled and a few steps run, framed by a window manager, under a
# virtual display.
#   bash docs/escritorio.sh [picaro]     (default: build/ui/picaro)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
picaro="${1:-$raiz/build/ui/picaro}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cp "$raiz/docs/ejemplo/parpadeo.asm" "$tmp"
cd "$tmp"
# A settings folder of its own: a zoom saved by an earlier run stays out.
XDG_CONFIG_HOME="$tmp" xvfb-run -a -s "-screen 0 800x600x24" sh -c '
  openbox >/dev/null 2>&1 & sleep 1
  "$0" parpadeo.asm >/dev/null 2>&1 & pid=$!; sleep 3
  id=$(xdotool search --sync --class picaro | tail -1)
  xdotool windowmove "$id" 20 20; sleep 1
  # Assembled, and a few steps run: Alt+- and Alt+1, as a person presses them.
  xdotool windowactivate --sync "$id" key alt+minus; sleep 1
  for _ in 1 2 3 4 5 6; do xdotool key alt+1; sleep 0.3; done; sleep 1
  import -window root -crop "$(xwininfo -id "$id" -frame | awk "/Width/{w=\$2}/Height/{h=\$2}END{print w+2\"x\"h+24\"+19+0\"}")" +repage escritorio.png
  kill $pid' "$picaro"
cp escritorio.png "$raiz/docs/picaro-escritorio.png"
echo "docs/picaro-escritorio.png: $(identify -format '%wx%h' "$raiz/docs/picaro-escritorio.png")"
