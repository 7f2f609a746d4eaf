#!/usr/bin/env bash
# Regenerates the README's pictures, docs/kpviewer.png, docs/kpviewer-now.png, docs/cursorbench.png
# and the history's long ranges, docs/kpviewer-all-after.png and docs/kpviewer-year-after.png (the
# made-up Kp record of testing/recordmaker.h, ending now, put into the history by
# testing/fillhistory as GFZ Potsdam's record), on a virtual display (Xvfb) against a local FTP
# server (pyftpdlib) that serves the sample report tests/fixtures/DGD.txt. NOAA's now sources are kept copies in the 2026
# samples' shapes with time tags of the last hours, made here; their addresses are a loopback port
# where nothing listens (the viewer trusts only the system's certificate store, which a test CA is
# not in, so a local HTTPS server could not serve them), so the viewer shows the kept copies as it
# does whenever a fetch fails. The programs are built into their own directory (build-screenshots/,
# or $SCREENSHOT_BUILD_DIR) pointed at that server, so build/ keeps its settings.
# Needs what scripts/install.sh installs (xvfb, xdotool, imagemagick, python3-pyftpdlib).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${SCREENSHOT_BUILD_DIR:-$here/build-screenshots}
jobs=${JOBS:-2}
screen_size=1024x768x24
load_wait_s=4      # a press against the local server ends well within this
start_wait_s=20    # longest wait for the display, the server and each window
range_wait_s=3     # a range of the history is read and drawn well within this
python=/usr/bin/python3
# Where the zoom to the last days starts and ends, and where the estimates' line lies after it
# (pixels of the window; the chart is the same on every run of this script but the days it shows).
zoom_left=${ZOOM_LEFT:-364}
zoom_right=${ZOOM_RIGHT:-406}
estimate_x=${ESTIMATE_X:-384}
estimate_y=${ESTIMATE_Y:-150}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A free loopback port for the FTP server (the build needs it before the server starts), and one
# where nothing listens for the now sources.
free_port() { "$python" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port=$(free_port)
now_url="https://127.0.0.1:$(free_port)"

cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKPVIEWER_BUILD_TESTS=OFF -DKPVIEWER_BUILD_PERF=OFF \
  -DKPVIEWER_FTP_HOST=127.0.0.1 -DKPVIEWER_FTP_PORT="$port" \
  -DKPVIEWER_HTTPS_URL= -DKPVIEWER_FORECAST_URL= -DKPVIEWER_HISTORY_URL= \
  -DKPVIEWER_NOWCAST_URL="$now_url/nowcast.json" -DKPVIEWER_SOLAR_WIND_MAG_URL="$now_url/mag.json" \
  -DKPVIEWER_SOLAR_WIND_PLASMA_URL="$now_url/wind.json" >/dev/null
cmake --build "$build_dir" --parallel "$jobs" --target kpviewer cursorbench fillhistory

# The FTP server: anonymous, read-only, the report where the viewer asks for it.
mkdir -p "$work/ftp/pub/latest" "$work/run" "$work/config" "$work/data"
cp "$here/tests/fixtures/DGD.txt" "$work/ftp/pub/latest/DGD.txt"
# The sample forecast as the kept copy (no forecast address in this build): it is drawn after the
# report. Settings and history go to the scratch folder, not the user's.
cp "$here/tests/fixtures/forecast.txt" "$work/run/forecast.txt"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
"$python" -m pyftpdlib -i 127.0.0.1 -p "$port" -d "$work/ftp" >"$work/ftp.log" 2>&1 &
pids+=($!)

# The now sources' kept copies: the samples' shapes with time tags of the last six hours (the
# estimate rising to a G1 storm in the current interval, the solar wind fast with a southward field).
"$python" - "$work/run" <<'PY'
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
json.dump(mag, open(os.path.join(folder, "solar-wind-mag.json"), "w"))
json.dump(wind, open(os.path.join(folder, "solar-wind-plasma.json"), "w"))
PY

# The virtual display; it writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 "$screen_size" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq $((start_wait_s * 10))); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
for _ in $(seq $((start_wait_s * 10))); do
  "$python" -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
  sleep 0.1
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
# A drag from top left to bottom right zooms the chart to its last days (the measured values' end,
# the forecast, the estimates up to the now line); then the pointer goes onto the estimates' dotted
# line, so the status bar names it.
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
kill "$program_pid"

# kpviewer again, with the whole made-up record in its history: "All" (Ctrl+3), then "1 year"
# (Ctrl+2), the pointer off the chart so that neither shows a pointer line.
"$build_dir/testing/fillhistory" >"$work/fillhistory.log" 2>&1 ||
  { echo "the history was not filled" >&2; cat "$work/fillhistory.log" >&2; exit 1; }
start_window "$build_dir/viewer/kpviewer" "NOAA"
viewer=$window
sleep 1
xdotool windowfocus --sync "$viewer"
xdotool mousemove 0 0
xdotool key ctrl+3
sleep "$range_wait_s"
import -window "$viewer" "$here/docs/kpviewer-all-after.png"
xdotool key ctrl+2
sleep "$range_wait_s"
import -window "$viewer" "$here/docs/kpviewer-year-after.png"

echo "Wrote docs/kpviewer.png, docs/kpviewer-now.png, docs/cursorbench.png, docs/kpviewer-all-after.png" \
  "and docs/kpviewer-year-after.png"
