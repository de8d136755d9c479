#!/usr/bin/env bash
# Runs a command of Qt windows in a virtual X server of one screen size with a
# window manager, as on a person's desktop, and stops both when it ends:
#
#   bash scripts/in-x-server.sh 1024x768 build/dev/bin/journey_tests [arguments]
#
# The server takes a free display number of its own, so runs may overlap.
set -euo pipefail
size=$1
shift
[[ $size =~ ^[0-9]+x[0-9]+$ ]] || { echo "usage: $0 WIDTHxHEIGHT command..." >&2; exit 2; }
runtime=$(mktemp -d)
chmod 700 "$runtime"
server=""
manager=""
stop() {
  [[ -n $manager ]] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
  [[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$runtime"
}
trap stop EXIT

# The server writes its display number into the file once it takes connections.
# The tests press keys and click through the XTest extension, asked for by name.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset +extension XTEST 3>"$runtime/display" \
  >"$runtime/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do
  [[ -s $runtime/display ]] && break
  kill -0 "$server" 2>/dev/null || { cat "$runtime/server.log" >&2; exit 1; }
  sleep 0.1
done
[[ -s $runtime/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$runtime/display")"
# A server without it would only have the tests fail one by one, later.
extensions=$(xdpyinfo -queryExtensions)
if ! grep -qw XTEST <<<"$extensions"; then
  echo "the X server on $DISPLAY has no XTest extension" >&2
  exit 1
fi

# Windows are placed and framed by the window manager once it has taken the screen.
XDG_CONFIG_HOME=$runtime XDG_CACHE_HOME=$runtime openbox --sm-disable >"$runtime/wm.log" 2>&1 &
manager=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$manager" 2>/dev/null || { cat "$runtime/wm.log" >&2; exit 1; }
  sleep 0.1
done

# No session bus: left to itself D-Bus would start one through the X server
# for the run, and leave it behind.
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$runtime DBUS_SESSION_BUS_ADDRESS=disabled:
status=0
"$@" || status=$?
exit "$status"
