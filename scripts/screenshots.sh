#!/usr/bin/env bash
# Regenerates the README's pictures, docs/kpviewer.png, docs/kpviewer-now.png and
# docs/cursorbench.png, on a virtual display (Xvfb) against a local FTP server (pyftpdlib) that
# serves the sample report tests/fixtures/DGD.txt and a local HTTPS server (testing/swpcserver.py,
# with a CA and a certificate for 127.0.0.1 made here by openssl) that serves NOAA's now sources
# as the 2026 samples have them, with time tags of the last hours. The programs are built into
# their own directory (build-screenshots/, or $SCREENSHOT_BUILD_DIR) pointed at those servers, so
# build/ keeps its settings; the viewer trusts the test CA through SSL_CERT_FILE (the system's
# bundle and the CA), never by turning the check off.
# Needs what scripts/install.sh installs (xvfb, xdotool, imagemagick, python3-pyftpdlib, openssl).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${SCREENSHOT_BUILD_DIR:-$here/build-screenshots}
jobs=${JOBS:-2}
screen_size=1024x768x24
load_wait_s=4      # a press against the local server ends well within this
start_wait_s=20    # longest wait for the display, the server and each window
python=/usr/bin/python3
# Where the zoom to the last days starts and ends, and where the estimates' line lies after it
# (pixels of the window; the chart is the same on every run of this script but the days it shows).
zoom_left=${ZOOM_LEFT:-372}
zoom_right=${ZOOM_RIGHT:-406}
estimate_x=${ESTIMATE_X:-396}
estimate_y=${ESTIMATE_Y:-120}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Free loopback ports for the FTP and HTTPS servers; the build needs them before the servers start.
free_port() { "$python" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port=$(free_port)
https_port=$(free_port)
now_url="https://127.0.0.1:$https_port"

cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKPVIEWER_BUILD_TESTS=OFF -DKPVIEWER_BUILD_PERF=OFF \
  -DKPVIEWER_FTP_HOST=127.0.0.1 -DKPVIEWER_FTP_PORT="$port" \
  -DKPVIEWER_HTTPS_URL= -DKPVIEWER_FORECAST_URL= -DKPVIEWER_HISTORY_URL= \
  -DKPVIEWER_NOWCAST_URL="$now_url/nowcast.json" -DKPVIEWER_SOLAR_WIND_MAG_URL="$now_url/mag.json" \
  -DKPVIEWER_SOLAR_WIND_PLASMA_URL="$now_url/wind.json" >/dev/null
cmake --build "$build_dir" --parallel "$jobs" --target kpviewer cursorbench

# The FTP server: anonymous, read-only, the report where the viewer asks for it.
mkdir -p "$work/ftp/pub/latest" "$work/run" "$work/config" "$work/data"
cp "$here/tests/fixtures/DGD.txt" "$work/ftp/pub/latest/DGD.txt"
# The sample forecast as the kept copy (no forecast address in this build): it is drawn after the
# report. Settings and history go to the scratch folder, not the user's.
cp "$here/tests/fixtures/forecast.txt" "$work/run/forecast.txt"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
"$python" -m pyftpdlib -i 127.0.0.1 -p "$port" -d "$work/ftp" >"$work/ftp.log" 2>&1 &
pids+=($!)

# The now sources: the samples' shapes with time tags of the last six hours (the estimate rising to
# a G1 storm in the current interval, the solar wind fast with a southward field), served over
# HTTPS by a CA of this run that the viewer trusts through SSL_CERT_FILE.
mkdir -p "$work/now" "$work/tls"
"$python" - "$work/now" <<'PY'
import datetime, json, os, sys
folder = sys.argv[1]
now = datetime.datetime.now(datetime.timezone.utc).replace(second=0, microsecond=0)
tag = lambda t: t.strftime("%Y-%m-%dT%H:%M:%S")
start = now - datetime.timedelta(hours=6)
rows, t = [], start
while t < now:
    boundary = t.replace(hour=t.hour - t.hour % 3, minute=0)
    minutes_in = (t - boundary).total_seconds() / 60
    current = boundary >= now.replace(hour=now.hour - now.hour % 3, minute=0)
    value = round((min(5.33, 3 + minutes_in / 20) if current else 2 + minutes_in / 180) * 3) / 3
    rows.append({"time_tag": tag(t), "kp_index": round(value), "estimated_kp": round(value, 2), "kp": ""})
    t += datetime.timedelta(minutes=1)
json.dump(rows, open(os.path.join(folder, "nowcast.json"), "w"), separators=(",", ":"))
mag, wind = [], []
for minutes in range(0, 120):
    t = tag(now - datetime.timedelta(minutes=minutes + 2))
    for source, active in (("SOLAR1", True), ("ACE", False)):
        mag.append({"time_tag": t, "active": active, "source": source, "bt": 14.6, "bz_gsm": -12.0 + minutes / 60,
                    "max_data_flag": -9999})
        wind.append({"time_tag": t, "active": active, "source": source, "proton_speed": 620.0 - minutes / 4,
                     "proton_density": 8.2, "proton_temperature": 250000})
json.dump(mag, open(os.path.join(folder, "mag.json"), "w"))
json.dump(wind, open(os.path.join(folder, "wind.json"), "w"))
PY
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=kpviewer screenshots CA" \
  -keyout "$work/tls/ca.key" -out "$work/tls/ca.pem" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout "$work/tls/server.key" \
  -out "$work/tls/server.csr" 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\n' >"$work/tls/ext"
openssl x509 -req -in "$work/tls/server.csr" -CA "$work/tls/ca.pem" -CAkey "$work/tls/ca.key" \
  -CAcreateserial -days 2 -extfile "$work/tls/ext" -out "$work/tls/server.pem" 2>/dev/null
cat /etc/ssl/certs/ca-certificates.crt "$work/tls/ca.pem" >"$work/tls/bundle.pem"
"$python" - "$https_port" "$work/tls/server.pem" "$work/tls/server.key" "$work/now" \
  >"$work/https.log" 2>&1 <<'PY' &
# testing/swpcserver.py on a port given here (the build names it) instead of one the system picks.
import runpy, socket, sys
port, argv = int(sys.argv[1]), sys.argv[2:]
sys.path.insert(0, "testing")
import loopbackhelper
loopbackhelper.announce = lambda _port: None
real_bind = socket.socket.bind
socket.socket.bind = lambda self, address: real_bind(self, (address[0], port))
sys.argv = ["swpcserver.py"] + argv
runpy.run_path("testing/swpcserver.py", run_name="__main__")
PY
pids+=($!)
export SSL_CERT_FILE="$work/tls/bundle.pem"

# The virtual display; it writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 "$screen_size" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq $((start_wait_s * 10))); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
for p in "$port" "$https_port"; do
  for _ in $(seq $((start_wait_s * 10))); do
    "$python" -c "import socket; socket.create_connection(('127.0.0.1', $p), 1)" 2>/dev/null && break
    sleep 0.1
  done
done

# Starts a program in the run directory (its process id in $program_pid) and sets $window to
# its window's id once the window is mapped.
start_window() {
  local program=$1 name=$2
  (cd "$work/run" && exec "$program") >"$work/$(basename "$program").log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
  window=$(timeout "$start_wait_s" xdotool search --sync --onlyvisible --name "$name" | head -n1)
  [ -n "$window" ] || { echo "no window of $program" >&2; cat "$work/$(basename "$program").log" >&2; exit 1; }
}

# Moves the pointer to a pixel of a window, given in the window's own coordinates.
point_at() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.5
}

# kpviewer: a press of the load button (F5 would do as well), then the pointer over the curve.
start_window "$build_dir/viewer/kpviewer" "NOAA"
viewer=$window
sleep 1
point_at "$viewer" 674 337 # the middle of the load button
xdotool click 1
sleep "$load_wait_s"
[ -f "$work/run/DGD.txt" ] || { echo "the viewer did not download the report" >&2; cat "$work/ftp.log" >&2; exit 1; }
# A sweep to the final spot crosses the curve, so the status bar names it.
for x in $(seq 150 4 258); do xdotool mousemove --window "$viewer" "$x" 175; sleep 0.05; done
point_at "$viewer" 262 175
import -window "$viewer" "$here/docs/kpviewer.png"
# The now sources came over HTTPS (fetched at start). A drag from top left to bottom right zooms
# the chart to its last days (the measured values' end, the forecast, the estimates up to the now
# line); then the pointer goes onto the estimates' dotted line, so the status bar names it.
[ -f "$work/run/nowcast.json" ] || { echo "the viewer did not fetch the now sources" >&2; cat "$work/https.log" >&2; exit 1; }
xdotool mousemove --window "$viewer" "$zoom_left" 30
xdotool mousedown 1
for x in $(seq "$zoom_left" 4 "$zoom_right"); do xdotool mousemove --window "$viewer" "$x" 320; sleep 0.02; done
xdotool mouseup 1
sleep 1
for x in $(seq $((estimate_x - 20)) 2 "$estimate_x"); do xdotool mousemove --window "$viewer" "$x" "$estimate_y"; sleep 0.05; done
point_at "$viewer" "$estimate_x" "$estimate_y"
import -window "$viewer" "$here/docs/kpviewer-now.png"
kill "$program_pid" # so that it cannot cover the bench

# cursorbench: the pointer over the chart.
start_window "$build_dir/bench/cursorbench" "Test vorplex"
bench=$window
sleep 1
point_at "$bench" 300 180
import -window "$bench" "$here/docs/cursorbench.png"

echo "Wrote docs/kpviewer.png, docs/kpviewer-now.png and docs/cursorbench.png"
