#!/usr/bin/env bash
# Installs what is missing, builds the programs, creates a demo installation
# in a folder of its own (blank databases brought to the current layout, one
# demo assessee, registry files pointing at it) and starts Levora Wealth Tax
# on it for the assessment year 2014-2015 and assessee 1.
#
#   bash scripts/demo.sh [--legacy]
#
# LEVORA_DEMO_DIR chooses the installation folder (default
# ~/.local/share/levora-demo); an existing one is reused as it stands, so
# what was saved in an earlier run is still there. Remove the folder to start
# afresh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

program=levora-wealth-tax
commandLine=(2014-2015 1 Individual X 0)
if [[ ${1:-} == --legacy ]]; then
  # The earlier edition's year is the financial year.
  program=levora-wealth-tax-legacy
  commandLine=(2013-2014 1 Individual X 0)
fi

bash scripts/install-deps.sh

# Only the programs and the files shipped beside them (the report layouts, the
# blank return form), no tests or benchmarks; ccache, where installed, keeps
# the compiled objects for the next run.
build=${LEVORA_DEMO_BUILD:-$root/build/demo}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEVORA_BUILD_TESTS=OFF \
  -DLEVORA_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build "$build" -j "$(nproc)" --target \
  levora-wealth-tax levora-wealth-tax-legacy lvit-update levora-make-blank \
  levora_report_layouts legacy_shipped_files
bin=$build/bin

demo=${LEVORA_DEMO_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/levora-demo}
databases=$demo/Databases
export LEVORA_HKCU=$demo/Registry/HKEY_CURRENT_USER.reg
export LEVORA_HKLM=$demo/Registry/HKEY_LOCAL_MACHINE.reg

if [[ ! -f $databases/LVWTax.mdb ]]; then
  echo "Creating the demo installation in $demo"
  mkdir -p "$databases" "$demo/Registry" "$demo/Backup"
  "$bin/levora-make-blank" "$databases" >/dev/null
  # The database folder, and a backup folder of its own, so the update
  # utility does not look for the suite's backup program.
  cat >"$LEVORA_HKCU" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Quillmark Information System\\Shared]
"LVDBPath"="$databases"
"LVAutoBackupPath"="$demo/Backup"

[HKEY_CURRENT_USER\\Software\\Quillmark Information System\\Levora IT]
"IT Installation"="Single"
REG
  cat >"$LEVORA_HKLM" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Quillmark Information System\\Shared]
"LVAutoBackupPath"="$demo/Backup"
REG
  "$bin/lvit-update"
  sqlite3 "$databases/Assessee.mdb" <"$root/scripts/demo-assessee.sql"
else
  # Earlier runs of this script stored the demo assessee as a Hindu undivided
  # family with a sex code that does not exist; that row is put right.
  sqlite3 "$databases/Assessee.mdb" <<'SQL'
UPDATE AssesseeInfo SET Status = 0, Sex = 1, Residential_Status = 0,
    MiddleName = COALESCE(MiddleName, '')
WHERE AssesseeNo = 1 AND Assessee_Name = 'Asha Rao' AND Status = 1 AND Sex = 2;
SQL
fi

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  cat >&2 <<MSG
The demo installation is ready in $demo, but there is no display to show the
program's windows on. Run this script again inside a desktop session (or over
"ssh -X"), or give it a virtual display:
  sudo apt-get install xvfb
  xvfb-run -a bash scripts/demo.sh
MSG
  exit 2
fi

echo "Starting $program ${commandLine[*]}"
exec "$bin/$program" "${commandLine[@]}"
