#!/usr/bin/env bash
# Two real game windows under Xvfb, both started with scripts/play on their
# own data directories, paired through the one server the first start began,
# driven with xdotool; screenshots of the whole screen with `import`.
set -euo pipefail
repo=${1:?repo}
out=${2:?shots dir}
base=/tmp/tgplay
rm -rf "$base"; mkdir -p "$base/fivara-server"
# Ports of our own, so no other server on this machine is in the way.
export FIVARA_GATEWAY_PORT=16200
printf 'game-port = 16300\nranking-port = 16600\nhttp-port = 16280\n' > "$base/fivara-server/fivara-server.conf"
for g in one two; do
  mkdir -p "$base/$g"
  printf 'ranking_host = none\ngateway_port = 16200\n' > "$base/$g/fivara.conf"
  printf '{"format": "fivara-settings", "version": 1, "values": {"firststart": {"type": "bool", "value": true}, "fivara_type": {"type": "int", "value": 1}}}' > "$base/$g/settings.json"
done
export SDL_AUDIODRIVER=dummy
Xvfb :77 -screen 0 1280x1024x24 >/dev/null 2>&1 & xvfb=$!
trap 'kill $p1 $p2 2>/dev/null; kill $xvfb; pkill -P $$ 2>/dev/null || true' EXIT
export DISPLAY=:77
sleep 1
"$repo/scripts/play" --data-dir "$base/one" --window 450x800 > "$base/play-one.log" 2>&1 & p1=$!
"$repo/scripts/play" --data-dir "$base/two" --window 450x800 > "$base/play-two.log" 2>&1 & p2=$!
for _ in $(seq 400); do
  n=$( (xdotool search --name "Fivara Gobang" 2>/dev/null || true) | wc -l)
  [ "$n" -ge 2 ] && break
  sleep 0.3
done
mapfile -t wins < <(xdotool search --name "Fivara Gobang")
echo "windows: ${wins[*]}"
xdotool windowmove "${wins[0]}" 20 20
xdotool windowmove "${wins[1]}" 640 20
sleep 1
# Design point (origin bottom-left, 720 x 1280) to window pixels.
tap() {
  local w=$1 x=$2 y=$3
  local px py
  px=$(awk -v x="$x" 'BEGIN{printf "%d", x*450/720}')
  py=$(awk -v y="$y" 'BEGIN{printf "%d", (1280-y)*800/1280}')
  xdotool mousemove --window "$w" "$px" "$py"
  sleep 0.1; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.2
}
point() { # window, board x, board y
  tap "$1" "$(awk -v x="$2" 'BEGIN{print 360-(7-x)*47.5}')" "$(awk -v y="$3" 'BEGIN{print 620-(7-y)*47.5}')"
}
for w in "${wins[@]}"; do tap "$w" 360 640; done   # the start screen's button
sleep 1
for w in "${wins[@]}"; do tap "$w" 360 450; done   # online
sleep 3
for w in "${wins[@]}"; do tap "$w" 360 920; done   # the first room
sleep 3
import -window root "$out/lobby-two-windows.png"
for w in "${wins[@]}"; do tap "$w" 360 620; done   # start
sleep 3
import -window root "$out/paired-two-windows.png"
# Whoever is Black moves; the plan for each colour is tapped in both
# windows, and only the one whose turn it is places.
for i in 0 1 2 3 4; do
  for w in "${wins[@]}"; do point "$w" $((3 + i)) 7; done
  sleep 1.5
  [ $i -lt 4 ] && { for w in "${wins[@]}"; do point "$w" $((3 + i)) 8; done; sleep 1.5; }
  [ $i -eq 3 ] && import -window root "$out/table-two-windows.png"
done
sleep 3
import -window root "$out/result-two-windows.png"
grep -c "fivara-server" "$base/play-one.log" "$base/play-two.log" || true
cat "$base/play-one.log" "$base/play-two.log" | grep "play:" || true
ls "$base/fivara-server"
