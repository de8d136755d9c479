#!/usr/bin/env bash
# Installs the Debian packages the suite builds and tests with, only when
# one of them is missing. The Liberation fonts share Arial's and Times New
# Roman's metrics, which the windows and report layouts are measured in;
# the windows have fontconfig resolve the designs' Times New Roman, MS Sans
# Serif and Verdana to Liberation Serif, Liberation Sans and DejaVu Sans
# (libfontconfig-dev). The programs ask the X server whether a display
# opens before Qt starts (libxcb1-dev). It also installs a locale with a
# decimal comma for the tests, python3 for the layer check, and the virtual
# X server, window manager and Qt's X platform plugin that the journey test
# runs the windows in (scripts/in-x-server.sh; xprop tells when the window
# manager is up). ccache keeps the compiled objects from one test run to the
# next, and lld links the test programs. xdg-open (xdg-utils) shows the
# earlier edition's blank return form and other files in the desktop's viewer.
# The window tests press keys and click through the X server's XTest
# extension (libxtst-dev), and xclip owns the X selections they paste from.
set -euo pipefail
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
packages=(
  g++ clang libclang-rt-14-dev clang-tidy cmake ninja-build pkg-config
  libsqlite3-dev libpugixml-dev libgtest-dev libgmock-dev
  qt6-base-dev fonts-dejavu-core fonts-liberation fonts-liberation2 fontconfig libfontconfig-dev libxcb1-dev poppler-utils sqlite3 clang-format locales
  python3 xvfb openbox x11-utils qt6-qpa-plugins libxcb-cursor0 ccache lld xdg-utils
  libxtst-dev xclip
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# A locale whose decimal mark is a comma: the grid's numbers must not follow it.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  echo "Installing the de_DE.UTF-8 locale"
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
