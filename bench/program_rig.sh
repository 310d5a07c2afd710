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
command -v Xvfb >/dev/null || { echo "$bench_name: needs Xvfb (bash scripts/setup)" >&2; exit 1; }

build="${BUILD:-build/ci}"
if [ ! -d "$build" ]; then
  if [ "$build" = build/ci ]; then cmake --preset ci; else cmake --preset ci -B "$build"; fi
fi
cmake --build "$build" --target DashboardForZelvo zelvo-sim bare_window
program="$PWD/$build/host/DashboardForZelvo"
sim="$PWD/$build/zelvo_sim/zelvo-sim"
bare="$PWD/$build/bench/bare_window"

work=$(mktemp -d -t "$bench_name.XXXXXX")
data=(--data-dir "$work/dashboard" --installation "$work/installation.ini")
sim_pid=
x_pid=
dashboard_pid=
# A command the dashboard runs under, such as a profiler.
wrap=()

stop_dashboard() {
  if [ -n "$dashboard_pid" ]; then
    kill "$dashboard_pid" 2>/dev/null || true
    wait "$dashboard_pid" 2>/dev/null || true
  fi
  dashboard_pid=
}
stop_x() {
  if [ -n "$x_pid" ]; then
    kill "$x_pid" 2>/dev/null || true
    wait "$x_pid" 2>/dev/null || true
  fi
  x_pid=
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
  stop_x
  rm -rf "$work"
}
trap clean_up EXIT
trap 'exit 130' INT TERM

fail() {
  echo "$bench_name: $1" >&2
  [ -f "${2:-}" ] && tail -n 20 "$2" >&2
  exit 1
}

# start_sim RATE INTERVAL [SIMULATOR OPTION…]: the controller, answering
# discovery as one on the network does, its web host and the installation file
# that points the dashboard at them. Its standard input
# stays open for commands (sim_command).
start_sim() {
  rm -f "$work/sim.in"
  mkfifo "$work/sim.in"
  "$sim" --state-dir "$work/sim" --clock "$clock" --clock-rate "$1" --time-interval "$2" \
    --web-listen 127.0.0.1:0 --discovery --discovery-listen 127.0.0.1 "${@:3}" \
    <"$work/sim.in" >"$work/sim.log" 2>&1 &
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

# One virtual X server for the whole run (1920x1080 unless screen_size says
# otherwise), so that the dashboard and the bare window are measured on the
# same one.
start_x() {
  rm -f "$work/display"
  mkfifo "$work/display"
  Xvfb -displayfd 5 -screen 0 "${screen_size:-1920x1080}x24" -nolisten tcp 5>"$work/display" \
    >"$work/x.log" 2>&1 &
  x_pid=$!
  local number
  read -r number <"$work/display" || fail "the X server did not start" "$work/x.log"
  export DISPLAY=":$number"
}

# start_dashboard NAME [VAR=VALUE…]: returns once the tiles are drawn.
start_dashboard() {
  local log="$work/$1.log"
  [ -n "$x_pid" ] || start_x
  rm -f "$work/$1.png"
  env -u ZELVO_BENCH "${@:2}" "${wrap[@]}" "$program" "${data[@]}" --screenshot "$work/$1.png" \
    >"$log" 2>&1 &
  dashboard_pid=$!
  # A profiler slows the start several times over.
  local limit=$((${#wrap[@]} > 0 ? 180 : 60))
  for _ in $(seq $((limit * 10))); do grep -qs "^Screenshot:" "$log" && break; sleep 0.1; done
  grep -q "^Screenshot:" "$log" || fail "the dashboard did not draw its tiles within $limit s" "$log"
}

# start_bare: the empty full-screen Qt window, in the dashboard's place.
start_bare() {
  [ -n "$x_pid" ] || start_x
  "$bare" >"$work/bare.log" 2>&1 &
  dashboard_pid=$!
}

alive() { [ -r "/proc/$dashboard_pid/stat" ]; }
running() { alive || fail "the dashboard ended" "$work/$1.log"; }
kib() { awk -v f="$1:" '$1 == f { print $2 }' "/proc/$dashboard_pid/smaps_rollup"; }
# steady_minute NAME: over one minute, once a second, the program's PSS and
# RSS (into $work/Pss.samples, $work/Rss.samples) and its CPU time, as
# NAME_cpu in seconds per 30 s. The slides take pictures for a second or two
# of every ten: the median is the steady figure, the largest the one during a
# slide.
steady_minute() {
  : >"$work/Pss.samples"
  : >"$work/Rss.samples"
  local before after
  before=$(cpu_ticks)
  for _ in $(seq 60); do
    kib Pss >>"$work/Pss.samples"
    kib Rss >>"$work/Rss.samples"
    sleep 1
  done
  after=$(cpu_ticks)
  running "$1"
  printf -v "$1_cpu" '%s' "$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.2f s", t / hz / 2 }')"
}
rss_median() {
  : >"$work/Rss.samples"
  for _ in $(seq "$1"); do
    kib Rss >>"$work/Rss.samples"
    sleep 1
  done
  median Rss
}
median() { sort -n "$work/$1.samples" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
cpu_ticks() { sed 's/.*) //' "/proc/$dashboard_pid/stat" | awk '{ print $12 + $13 }'; }
row() { printf '%-34s %-34s %s\n' "$1" "$2" "${3:+target: $3}"; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b ? a / b : 0 }'; }
