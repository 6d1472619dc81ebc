#!/usr/bin/env bash
# Builds the Debian packages picaro and picaro-cli with Debian's own tools
# (dpkg-buildpackage, debhelper), in a clean copy of the tree, and leaves them
# in paquetes/. Installs the build dependencies of debian/control that are
# missing.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ! command -v dpkg-buildpackage >/dev/null || ! dpkg-checkbuilddeps 2>/dev/null; then
  echo "Instalando las dependencias de compilación de debian/control"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends dpkg-dev
  DEBIAN_FRONTEND=noninteractive $sudo apt-get build-dep -y -qq --no-install-recommends "$raiz"
fi

version=$(dpkg-parsechangelog -S Version)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The files of the tree, committed or not, but nothing that git ignores: no
# build folder of the developer's goes in.
mkdir "$tmp/picaro-$version"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
  [ -e "$f" ] && printf '%s\0' "$f"
done | tar -c --null -T - | tar -x -C "$tmp/picaro-$version"

export DEB_BUILD_OPTIONS="parallel=${PICARO_JOBS:-$(nproc)} ${DEB_BUILD_OPTIONS:-}"
(cd "$tmp/picaro-$version" && dpkg-buildpackage -us -uc -b)
mkdir -p paquetes
rm -f paquetes/*
mv "$tmp"/*.deb "$tmp"/*.changes "$tmp"/*.buildinfo paquetes/
ls -l paquetes/
