#!/usr/bin/env bash
# Two real game windows under Xvfb, each steered by a script: one creates a
# friend table, invites its friend from the list, the friend says yes in the
# popup, both get ready and play to a five. Pictures: the games' own frames
# (shot) and the whole screen (import).
set -euo pipefail
repo=${1:?repo}; out=${2:?shots dir}
base=/tmp/fwplay; rm -rf "$base"; mkdir -p "$base/server" "$out"
bin=$repo/build-release
"$bin/server/fivara-server" --data-dir "$base/server" --log "$base/server/log" --bind 127.0.0.1 \
  --gateway-port 17200 --game-port 17300 --ranking-port 17600 --http-port 17280 --no-house-players &
server=$!
Xvfb :78 -screen 0 1280x1024x24 >/dev/null 2>&1 & xvfb=$!
trap 'kill $server $xvfb 2>/dev/null || true; pkill -P $$ 2>/dev/null || true' EXIT
export DISPLAY=:78 SDL_AUDIODRIVER=dummy
sleep 1
for g in host guest; do
  mkdir -p "$base/$g"
  printf 'ranking_host = none\ngateway_port = 17200\n' > "$base/$g/fivara.conf"
  printf '{"format": "fivara-settings", "version": 1, "values": {"firststart": {"type": "bool", "value": true}, "fivara_type": {"type": "int", "value": 1}}}' > "$base/$g/settings.json"
done
lobby='tap btn_fivara
await btn_online visible 20
tap btn_online
await btn_friendRoom visible 30
wait 3
'
game() { # name script
  "$bin/apps/fivara/fivara" --data-dir "$base/$1" --window 450x800 --locale zh_CN --script "$2" > "$base/$1.out" 2>&1
}
# First starts make both accounts; then they are friends in the store.
printf '%ssettle\n' "$lobby" > "$base/first.script"
game host "$base/first.script" & a=$!
game guest "$base/first.script" & b=$!
wait $a $b
sqlite3 "$base/server/fivara-server.db" "INSERT INTO friends (owner, friend, since) SELECT a.user_id, b.user_id, 0 FROM accounts a, accounts b WHERE a.user_id <> b.user_id;"
point() { awk -v x="$1" -v y="$2" 'BEGIN{printf "tap %g %g\n", 360-(7-x)*47.5, 620-(7-y)*47.5}'; }
{
  printf '%s' "$lobby"
  printf 'tap btn_friendRoom\nawait btn_create visible 10\nshot %s/friend-room-window.png\ntap btn_create\nawait state online state idle 30\ntap btn_share\nawait btn_invite visible 10\nwait 1\nshot %s/friend-invite-list-window.png\ntap btn_invite\n' "$out" "$out"
  printf 'await FivaraFriendInviteLayer missing 60\nawait btn_prepare visible 20\ntap btn_prepare\nawait state online seat 30\n'
  for i in 0 1 2 3 4; do printf 'await state online state my-turn 30\n'; point $((3+i)) 7; printf 'await state online stones %d 10\n' $((2*i+1)); done
  printf 'await state online result 30\nwait 1\nshot %s/friend-result-window.png\nwait 2\n' "$out"
} > "$base/host.script"
{
  printf '%s' "$lobby"
  printf 'await btn_yes visible 60\nwait 1\nshot %s/friend-invitation-window.png\ntap btn_yes\nawait state online state idle 30\nawait btn_prepare visible 20\ntap btn_prepare\nawait state online seat 30\n' "$out"
  for i in 0 1 2 3; do printf 'await state online state my-turn 30\n'; point $((3+i)) 8; printf 'await state online stones %d 10\n' $((2*i+2)); done
  printf 'await state online stones 8 10\nwait 0.5\n'
  printf 'await state online result 30\nwait 3\n'
} > "$base/guest.script"
game host "$base/host.script" & h=$!
game guest "$base/guest.script" & g=$!
for _ in $(seq 300); do
  [ "$( (xdotool search --name "Fivara Gobang" 2>/dev/null || true) | wc -l)" -ge 2 ] && break; sleep 0.2
done
mapfile -t wins < <(xdotool search --name "Fivara Gobang")
xdotool windowmove "${wins[0]}" 20 20 || true
xdotool windowmove "${wins[1]}" 640 20 || true
# The whole screen while both tables are up.
for _ in $(seq 600); do grep -q 'online stones 6' "$base/guest.out" 2>/dev/null && break; sleep 0.1; done
import -window root "$out/friend-table-two-windows.png" || true
wait $h && echo "host: ok" || echo "host: failed"; wait $g && echo "guest: ok" || echo "guest: failed"
grep -E 'friend desk|game over' "$base/server/log" | head
