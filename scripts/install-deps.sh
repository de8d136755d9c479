#!/usr/bin/env bash
# Installs the Debian packages the suite builds and tests with, only when
# one of them is missing. The Liberation fonts share Arial's and Times New
# Roman's metrics, which the windows and report layouts are measured in;
# fontconfig resolves those names to them.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  libsqlite3-dev libpugixml-dev libgtest-dev libgmock-dev
  qt6-base-dev fonts-dejavu-core fonts-liberation fonts-liberation2 fontconfig poppler-utils sqlite3 clang-format locales
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
