#!/usr/bin/env bash
# Runs LVIT Update on the console over a fresh blank installation in a
# condition a person may meet, and checks what it says and its status.
# Usage: blank-installation-run.sh <lvit-update> <levora-make-blank> <work folder> <case>
#   file-size-limit   a file-size limit below the update's growth: the write is
#                     named as a full disk is and the status is 1 (not signal 153)
#   stepless-missing  the forms, fringe-benefit-tax and return-composer files are
#                     missing: each is mentioned, and the status is 0
set -u
program=$1 makeBlank=$2 work=$3 case=$4
rm -rf "$work"
mkdir -p "$work/Databases"
"$makeBlank" "$work/Databases" >/dev/null || exit 1
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Quillmark Information System\\Shared]\n"LVDBPath"="%s"\n"LVAutoBackupPath"="%s"\n' \
  "$work/Databases" "$work" >"$work/hkcu.reg"
export LEVORA_HKCU=$work/hkcu.reg LEVORA_HKLM=$work/no-hklm.reg DISPLAY= WAYLAND_DISPLAY=

fail() {
  echo "FAILED: $*"
  echo "--- output:"
  cat "$work/output"
  exit 1
}

case $case in
  file-size-limit)
    largest=$(stat -c %s "$work"/Databases/*.mdb | sort -n | tail -1)
    # ulimit -f counts 1024-byte blocks.
    (ulimit -f $((largest / 1024 + 1)) && exec "$program") >"$work/output" 2>&1
    status=$?
    [[ $status -eq 1 ]] || fail "status $status, not 1"
    grep -q "LVIT Update: $work/Databases/[^:]*: Disk full (the file reached the file-size limit)" \
      "$work/output" || fail "no file named with the file-size limit"
    ;;
  stepless-missing)
    rm "$work/Databases/LVForms.mdb" "$work/Databases/LVFBT.mdb" "$work/Databases/Return Composer.mdb"
    "$program" >"$work/output" 2>&1
    status=$?
    [[ $status -eq 0 ]] || fail "status $status, not 0"
    for file in LVForms.mdb LVFBT.mdb "Return Composer.mdb"; do
      grep -qF "LVIT Update: Could not find file '$work/Databases/$file'. No step of the update uses it." \
        "$work/output" || fail "$file not mentioned"
    done
    ;;
  *)
    echo "unknown case $case"
    exit 2
    ;;
esac
echo "passed: $case"
