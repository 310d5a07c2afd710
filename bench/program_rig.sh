# Sourced by the whole-program benchmarks: the real program against the
# simulator in a virtual X server at 1920x1080, provisioned as an installer
# would. The sourcing script sets bench_name and clock, then calls the
# functions below. BUILD names the build folder (default build/ci).
#
# The dashboard always reaches its controller on port 52001; when that port is
# taken (a demo running), the bench moves into a network namespace of its own.

controller_port_taken() { (exec 3<>/dev/tcp/127.0.0.1/52001) 2>/dev/null; }

if [ -z "${ZELVO_BENCH_NETNS:-}" ] && controller_port_taken; then
  echo "$bench_name: port 52001 is taken; running in a network namespace of its own"
  ns=(-n)
  [ "$(id -u)" = 0 ] || ns=(-r -n)
  exec env ZELVO_BENCH_NETNS=1 unshare "${ns[@]}" -- "$BASH" "$0" "$@"
fi
if [ -n "${ZELVO_BENCH_NETNS:-}" ]; then
  ip link set lo up
fi
command -v xvfb-run >/dev/null || { echo "$bench_name: needs xvfb-run (bash scripts/setup)" >&2; exit 1; }

build="${BUILD:-build/ci}"
if [ ! -d "$build" ]; then
  if [ "$build" = build/ci ]; then cmake --preset ci; else cmake --preset ci -B "$build"; fi
fi
cmake --build "$build" --target DashboardForZelvo zelvo-sim
program="$PWD/$build/host/DashboardForZelvo"
sim="$PWD/$build/zelvo_sim/zelvo-sim"

work=$(mktemp -d -t "$bench_name.XXXXXX")
data=(--data-dir "$work/dashboard" --installation "$work/installation.ini")
sim_pid=
xvfb_pid=
dashboard_pid=

stop_dashboard() {
  if [ -n "$dashboard_pid" ]; then kill "$dashboard_pid" 2>/dev/null || true; fi
  # xvfb-run stops its X server once the program has ended.
  if [ -n "$xvfb_pid" ]; then wait "$xvfb_pid" 2>/dev/null || true; fi
  dashboard_pid=
  xvfb_pid=
}
stop_sim() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  sim_pid=
}
clean_up() {
  stop_dashboard
  stop_sim
  rm -rf "$work"
}
trap clean_up EXIT
trap 'exit 130' INT TERM

fail() {
  echo "$bench_name: $1" >&2
  [ -f "${2:-}" ] && tail -n 20 "$2" >&2
  exit 1
}

# start_sim RATE INTERVAL [SIMULATOR OPTION…]: the controller, its web host and
# the installation file that points the dashboard at them. Its standard input
# stays open for commands (sim_command).
start_sim() {
  rm -f "$work/sim.in"
  mkfifo "$work/sim.in"
  "$sim" --state-dir "$work/sim" --clock "$clock" --clock-rate "$1" --time-interval "$2" \
    --web-listen 127.0.0.1:0 "${@:3}" <"$work/sim.in" >"$work/sim.log" 2>&1 &
  sim_pid=$!
  exec 7>"$work/sim.in"
  for _ in $(seq 100); do grep -qs "web host on" "$work/sim.log" && break; sleep 0.1; done
  grep -q "web host on" "$work/sim.log" || fail "the simulator did not start" "$work/sim.log"
  local web
  web=$(sed -n 's|.*web host on https://\([^ ]*\) (authority \(.*\))|\1 \2|p' "$work/sim.log")
  printf 'discovery_address=127.0.0.1\nweb_host=%s\nweb_ca_file=%s\n' \
    "${web%% *}" "${web#* }" >"$work/installation.ini"
}

# sim_command LINE: a fault or point command, as typed on the simulator's console.
sim_command() { echo "$1" >&7; }

# provision: the six-tile layout of every category and a stored login.
provision() {
  # Six tiles, every category, each period in turn where the tile has periods.
  cat >"$work/sim/documents/demo_db_layout.json" <<'LAYOUT'
{
  "pattern": "t601",
  "positionData": {
    "1": {"width": 1, "height": 1, "cat": "energy_ef", "period": "rotate"},
    "2": {"width": 1, "height": 1, "cat": "water_ef", "period": "rotate"},
    "3": {"width": 1, "height": 1, "cat": "carbon_fp"},
    "4": {"width": 1, "height": 1, "cat": "health_wb"},
    "5": {"width": 1, "height": 1, "cat": "energy_ef", "period": "rotate"},
    "6": {"width": 1, "height": 1, "cat": "water_ef", "period": "rotate"}
  }
}
LAYOUT
  "$sim" --state-dir "$work/sim" --write-qrc "$work" >/dev/null
  echo demo | "$program" provision --qrc "$work"/*.qrc --user demo "${data[@]}" >/dev/null 2>&1 ||
    fail "provision failed"
}

# start_dashboard NAME [VAR=VALUE…]: returns once the tiles are drawn.
start_dashboard() {
  local log="$work/$1.log"
  rm -f "$work/pid" "$work/$1.png"
  env -u ZELVO_BENCH "${@:2}" xvfb-run -a -s "-screen 0 1920x1080x24" \
    sh -c 'echo $$ >"$0"; exec "$@"' "$work/pid" \
    "$program" "${data[@]}" --screenshot "$work/$1.png" >"$log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 600); do grep -qs "^Screenshot:" "$log" && break; sleep 0.1; done
  dashboard_pid=$(cat "$work/pid" 2>/dev/null || true)
  grep -q "^Screenshot:" "$log" || fail "the dashboard did not draw its tiles within 60 s" "$log"
}

alive() { [ -r "/proc/$dashboard_pid/stat" ]; }
running() { alive || fail "the dashboard ended" "$work/$1.log"; }
kib() { awk -v f="$1:" '$1 == f { print $2 }' "/proc/$dashboard_pid/smaps_rollup"; }
cpu_ticks() { sed 's/.*) //' "/proc/$dashboard_pid/stat" | awk '{ print $12 + $13 }'; }
row() { printf '%-34s %-34s %s\n' "$1" "$2" "${3:+target: $3}"; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }
