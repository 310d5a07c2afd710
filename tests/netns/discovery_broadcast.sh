#!/usr/bin/env bash
# A real broadcast discovery between two network namespaces joined by a veth
# pair: the simulator answers in one, the dashboard's discover command asks
# from the other, to the broadcast address, then to the subnet's broadcast
# address and to the controller's address (discovery_address). Exits 77
# (skipped) where namespaces cannot be made.
set -u
sim="$1"
dashboard="$2"
id="z$$"
a="${id}a"
b="${id}b"
work=$(mktemp -d)

cleanup() {
  [ -n "${sim_pid:-}" ] && kill "$sim_pid" 2>/dev/null
  ip netns del "$a" 2>/dev/null
  ip netns del "$b" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

skip() { echo "SKIP: $1"; exit 77; }

command -v ip >/dev/null || skip "no ip command"
ip netns add "$a" 2>/dev/null || skip "network namespaces cannot be made here"
ip netns add "$b" || skip "network namespaces cannot be made here"
ip link add "${id}x" type veth peer name "${id}y" || skip "no veth pair"
ip link set "${id}x" netns "$a"
ip link set "${id}y" netns "$b"
ip -n "$a" addr add 10.231.77.1/24 dev "${id}x"
ip -n "$b" addr add 10.231.77.2/24 dev "${id}y"
for ns in "$a" "$b"; do ip -n "$ns" link set lo up; done
ip -n "$a" link set "${id}x" up
ip -n "$b" link set "${id}y" up
# Broadcasts leave by the only interface there is.
ip -n "$b" route add 255.255.255.255/32 dev "${id}y" 2>/dev/null

ip netns exec "$a" "$sim" --demo --discovery --listen 127.0.0.1:0 \
  --state-dir "$work/sim" >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 50); do
  grep -q "discovery on" "$work/sim.log" && break
  sleep 0.1
done
grep -q "discovery on" "$work/sim.log" || { cat "$work/sim.log"; echo "FAIL: simulator did not start"; exit 1; }

# discover with the installation's discovery_address; true when the
# controller in the other namespace answered.
discover() {
  printf 'discovery_address=%s\n' "$1" >"$work/installation.ini"
  out=$(QT_QPA_PLATFORM=offscreen ip netns exec "$b" "$dashboard" discover \
    --data-dir "$work/dash" --installation "$work/installation.ini" 2>&1)
  echo "$out"
  echo "$out" | grep -q "10.231.77.1"
}

discover 255.255.255.255 || { echo "FAIL: no answer to the broadcast"; exit 1; }
echo "PASS: the controller answered the broadcast from 10.231.77.1"

# Without a route for the broadcast address (no default route either), the
# subnet's broadcast address and the controller's own address still reach it.
ip -n "$b" route del 255.255.255.255/32 dev "${id}y" 2>/dev/null
for address in 10.231.77.255 10.231.77.1; do
  discover "$address" || { echo "FAIL: no answer to discovery at $address"; exit 1; }
  echo "PASS: the controller answered discovery at $address"
done
exit 0
