#!/usr/bin/env bash
# Two real game windows under Xvfb against one fivara-server (ports of our
# own), driven with xdotool: the first finds the second by id and asks, the
# second accepts the application row, both friend lists show the friend,
# then they chat. Screenshots of the whole screen with `import`.
# Usage: friends-two-windows.sh BUILD_DIR SHOTS_DIR REPO
set -euo pipefail
build=${1:?build dir}
out=${2:?shots dir}
repo=${3:?repo}
base=/tmp/fsplay
rm -rf "$base"; mkdir -p "$base/server"
printf 'game-port = 16310\nranking-port = 16610\nhttp-port = 16290\n' > "$base/server/fivara-server.conf"
"$build/server/fivara-server" --data-dir "$base/server" --log "$base/server/log" --gateway-port 16210 \
  --forbidden-words "$repo/assets/res-fivaraOnline-skin2/pub/forbidden_words.txt" --idle-exit 5 \
  </dev/null >/dev/null 2>&1 & server=$!
for g in one two; do
  mkdir -p "$base/$g"
  printf 'ranking_host = none\ngateway_port = 16210\n' > "$base/$g/fivara.conf"
  printf '{"format": "fivara-settings", "version": 1, "values": {"firststart": {"type": "bool", "value": true}}}' > "$base/$g/settings.json"
done
export SDL_AUDIODRIVER=dummy
Xvfb :78 -screen 0 1280x1024x24 >/dev/null 2>&1 & xvfb=$!
p1=; p2=
trap 'kill $p1 $p2 $server 2>/dev/null; kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=:78
sleep 1
"$build/apps/fivara/fivara" --data-dir "$base/one" --window 450x800 > "$base/one.log" 2>&1 & p1=$!
"$build/apps/fivara/fivara" --data-dir "$base/two" --window 450x800 > "$base/two.log" 2>&1 & p2=$!
for _ in $(seq 100); do
  n=$( (xdotool search --name "Fivara Gobang" 2>/dev/null || true) | wc -l)
  [ "$n" -ge 2 ] && break
  sleep 0.3
done
mapfile -t wins < <(xdotool search --name "Fivara Gobang")
one=${wins[0]}; two=${wins[1]}
xdotool windowmove "$one" 20 20
xdotool windowmove "$two" 640 20
sleep 1
# Design point (origin bottom-left, 720 x 1280) to window pixels.
tap() {
  local w=$1 x=$2 y=$3 px py
  px=$(awk -v x="$x" 'BEGIN{printf "%d", x*450/720}')
  py=$(awk -v y="$y" 'BEGIN{printf "%d", (1280-y)*800/1280}')
  xdotool mousemove --window "$w" "$px" "$py"
  sleep 0.1; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.4
}
typein() { # window, text: into the field tapped last
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool type --delay 60 "$2"; sleep 0.5
}
for w in "$one" "$two"; do tap "$w" 360 640; done   # the start screen's button
sleep 1
tap "$one" 360 450; sleep 3                          # online: the first logs in first
tap "$two" 360 450; sleep 3
second=$(grep -o 'logged in as user [0-9]*' "$base/server/log" | sed -n 2p | grep -o '[0-9]*$')
echo "second player: $second"
# The first: friend list, search tab, the second's id, search, add.
tap "$one" 90 105; sleep 1
tap "$one" 580 1040
tap "$one" 265 950; typein "$one" "$second"
tap "$one" 595 950; sleep 1.5
tap "$one" 605 840; sleep 1.5
# The second: friend list, application tab (its new-mark is on).
tap "$two" 90 105; sleep 1.5
tap "$two" 360 1040; sleep 1.5
import -window root "$out/friend-application.png"
tap "$two" 500 930; sleep 2                          # accept the row
tap "$two" 140 1040; sleep 2
tap "$one" 140 1040; sleep 2.5
import -window root "$out/friend-list.png"
# Both open the chat: the row's avatar, then the panel's chat button.
for w in "$one" "$two"; do tap "$w" 110 875; sleep 1; tap "$w" 560 370; sleep 1; done
tap "$one" 295 45; typein "$one" "你好，来下一局五子棋吧"
tap "$one" 645 45; sleep 1.5
tap "$two" 295 45; typein "$two" "好啊，马上来！"
tap "$two" 645 45; sleep 1.5
tap "$one" 295 45; typein "$one" "我开好友房等你"
tap "$one" 645 45; sleep 2
import -window root "$out/friend-chat.png"
grep -c "friend" "$base/server/log" || true
