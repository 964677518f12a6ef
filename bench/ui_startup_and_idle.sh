#!/usr/bin/env bash
# Measures the desktop client next to ktimetracker (Debian's Qt time tracker with a tray), over
# whole processes on the private test display with the session services (a tray host, a D-Bus
# session):
#   - the time from start to the process's first window being mapped (a warm-up start first);
#   - CPU (utime+stime, waited-for children included, from /proc/PID/stat) as a share of one core,
#     and resident memory (VmRSS, and Pss from smaps_rollup; the last sample and the peak) over a
#     period: for txclient a logging session (logged in by typing, project and task confirmed),
#     for ktimetracker its main window and tray after start. Both run through the same period.
# The figures are printed side by side with the targets. A benchmark, not a test.
#
#   bash bench/ui_startup_and_idle.sh [--seconds N] [--txclient PATH] [--only ktimetracker|txclient]
#
# --seconds: the measured period (default 600). --txclient: the client (default
# build/release/bin/txclient; the development service is taken from the same folder).
# ktimetracker is installed with apt when missing (only for this benchmark).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=600
txclient="$PWD/build/release/bin/txclient"
only=""
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds="$2"; shift 2 ;;
        --txclient) txclient="$(realpath -m "$2")"; shift 2 ;;
        --only) only="$2"; shift 2 ;;
        *) echo "usage: $0 [--seconds N] [--txclient PATH] [--only ktimetracker|txclient]" >&2; exit 2 ;;
    esac
done
case "$only" in "" | ktimetracker | txclient) ;; *) echo "--only: ktimetracker or txclient" >&2; exit 2 ;; esac
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
    echo "--seconds: a whole number of seconds, at least 1" >&2
    exit 2
fi
want() { [ -z "$only" ] || [ "$only" = "$1" ]; }

# Outside the session: check and install, then run again inside the display and the session.
if [ -z "${TX_TEST_DISPLAY_UP:-}" ]; then
    if want txclient; then
        for program in "$txclient" "$(dirname "$txclient")/txdevservice"; do
            if [ ! -x "$program" ]; then
                echo "error: $program is missing: build it (cmake --preset release &&" \
                    "cmake --build --preset release --target txclient txdevservice), pass" \
                    "--txclient PATH, or measure ktimetracker alone with --only ktimetracker" >&2
                exit 1
            fi
        done
    fi
    if want ktimetracker && ! command -v ktimetracker >/dev/null; then
        sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -q
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends ktimetracker
    fi
    exec bash scripts/with-session-services.sh bash scripts/with-test-display.sh \
        bash "$0" --seconds "$seconds" --txclient "$txclient" ${only:+--only "$only"}
fi

work="$(mktemp -d /tmp/tx-ui-bench.XXXXXX)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# The first visible window of process $1, polled every 10 ms for up to 30 s; its id.
first_window() {
    local pid="$1" window
    for _ in $(seq 1 3000); do
        window="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)"
        if [ -n "$window" ]; then
            echo "$window"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.01
    done
    echo "error: process $pid showed no window" >&2
    return 1
}

# The visible window whose title ends in $1, waited for up to 30 s; its id.
window_titled() {
    local window
    for _ in $(seq 1 300); do
        window="$(xdotool search --onlyvisible --name "$1\$" 2>/dev/null | head -n1 || true)"
        if [ -n "$window" ]; then
            echo "$window"
            return 0
        fi
        sleep 0.1
    done
    echo "error: no window titled \"...$1\"" >&2
    return 1
}

# Focuses window $1 and sends it the xdotool commands on standard input (kept off the command
# line, as a password must be).
send_to() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"
    xdotool -
}

# Starts "$@" in the background with the bench's own folders; sets $started_pid and
# $window_ms (start to the first window mapped).
start_timed() {
    local t0 pid
    t0="$(now_ms)"
    XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$@" >>"$work/programs.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    first_window "$pid" >/dev/null
    window_ms=$(( $(now_ms) - t0 ))
    started_pid="$pid"
}

stop_process() {
    kill -TERM "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

cpu_ticks() {  # utime + stime + cutime + cstime of process $1
    local stat
    stat="$(cat "/proc/$1/stat")"
    stat="${stat##*) }"  # the fields after the command name, from field 3 on
    read -r -a fields <<<"$stat"
    echo $(( fields[11] + fields[12] + fields[13] + fields[14] ))
}
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
pss_kib() { awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup"; }

start_devservice() {
    local bin line
    bin="$(dirname "$txclient")"
    "$bin/txdevservice" --https 0 --seed devservice/seed-example.ini --db "$work/service.db" \
        >"$work/service.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 1 300); do
        line="$(grep -m1 '^listening https' "$work/service.log" || true)"
        [ -n "$line" ] && break
        sleep 0.1
    done
    if [ -z "$line" ]; then
        echo "error: the development service did not start:" >&2
        cat "$work/service.log" >&2
        exit 1
    fi
    service_address="${line##* }"
}

# The client's settings: the service over HTTPS with its certificate trusted, its object storage
# for the uploads, and no user name, so that the login starts empty with the focus in the name.
write_client_config() {
    mkdir -p "$work/data/tembrix"
    cat >"$work/data/tembrix/config.xml" <<CONFIG
<?xml version="1.0"?>
<CONFIG><Server HostName="$service_address" CaBundle="$work/service.db.cert.pem" StorageEndpoint="https://$service_address" /></CONFIG>
CONFIG
}

# Logs the client in as the seed's demo user, takes the first project and starts the first task.
log_in() {
    local window
    window="$(window_titled " - Login")"
    printf 'type --delay 5 alice@example.com\nkey Tab\ntype --delay 5 s3cret\nkey Return\n' |
        send_to "$window"
    window="$(window_titled " - Select your project")"
    printf 'key Return\n' | send_to "$window"
    window="$(window_titled " - Enter Task Information")"
    printf 'key Return\n' | send_to "$window"
    for _ in $(seq 1 300); do
        xdotool search --onlyvisible --name ' - Enter Task Information$' >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    echo "error: the task window stayed open after Start" >&2
    return 1
}

declare -A startup cpu rss rss_peak pss pss_peak
mkdir -p "$work/data" "$work/config"
measured=()

if want ktimetracker; then
    start_timed ktimetracker && stop_process "$started_pid"  # warm-up: the libraries in the cache
    start_timed ktimetracker
    startup[ktimetracker]=$window_ms
    measured+=("ktimetracker:$started_pid")
fi
if want txclient; then
    start_devservice
    write_client_config
    start_timed "$txclient"
    stop_process "$started_pid"
    start_timed "$txclient"
    startup[txclient]=$window_ms
    log_in
    measured+=("txclient:$started_pid")
fi

# The period: every process measured through the same seconds, memory sampled every 5 s.
declare -A ticks0
for entry in "${measured[@]}"; do
    name="${entry%%:*}" pid="${entry##*:}"
    ticks0[$name]="$(cpu_ticks "$pid")"
    rss_peak[$name]=0 pss_peak[$name]=0
done
echo "Measuring ${measured[*]%%:*} for $seconds s ..." >&2
period_start="$(now_ms)"
while [ $(( $(now_ms) - period_start )) -lt $(( seconds * 1000 )) ]; do
    for entry in "${measured[@]}"; do
        name="${entry%%:*}" pid="${entry##*:}"
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "error: $name ended during the period (its output: $work/programs.log)" >&2
            cat "$work/programs.log" >&2
            exit 1
        fi
        rss[$name]="$(rss_kib "$pid")" pss[$name]="$(pss_kib "$pid")"
        [ "${rss[$name]}" -gt "${rss_peak[$name]}" ] && rss_peak[$name]=${rss[$name]}
        [ "${pss[$name]}" -gt "${pss_peak[$name]}" ] && pss_peak[$name]=${pss[$name]}
    done
    left=$(( seconds * 1000 - ($(now_ms) - period_start) ))
    sleep "$(awk -v ms="$left" 'BEGIN { s = ms < 5000 ? ms / 1000 : 5; print (s > 0 ? s : 0) }')"
done
period_ms=$(( $(now_ms) - period_start ))
hz="$(getconf CLK_TCK)"
for entry in "${measured[@]}"; do
    name="${entry%%:*}" pid="${entry##*:}"
    used=$(( $(cpu_ticks "$pid") - ticks0[$name] ))
    cpu[$name]="$(awk -v t="$used" -v hz="$hz" -v ms="$period_ms" \
        'BEGIN { printf "%.3f", t / hz / (ms / 1000) * 100 }')"
done

mib() { [ -n "${1:-}" ] && awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }' || echo "-"; }
row() { printf '%-34s %12s %14s   %s\n' "$@"; }
echo
row "" "txclient" "ktimetracker" "target (txclient)"
row "start to first window (ms)" "${startup[txclient]:--}" "${startup[ktimetracker]:--}" \
    "< 250 and sooner than ktimetracker"
row "CPU over $seconds s (% of one core)" "${cpu[txclient]:--}" "${cpu[ktimetracker]:--}" "< 0.05"
row "VmRSS, last (MiB)" "$(mib "${rss[txclient]:-}")" "$(mib "${rss[ktimetracker]:-}")" \
    "< 45 and < half of ktimetracker"
row "VmRSS, peak (MiB)" "$(mib "${rss_peak[txclient]:-}")" "$(mib "${rss_peak[ktimetracker]:-}")" ""
row "Pss, last (MiB)" "$(mib "${pss[txclient]:-}")" "$(mib "${pss[ktimetracker]:-}")" ""
row "Pss, peak (MiB)" "$(mib "${pss_peak[txclient]:-}")" "$(mib "${pss_peak[ktimetracker]:-}")" ""

# The verdict, where both figures a target names are there.
verdict() { if awk "BEGIN { exit !($2) }"; then echo "met: $1"; else echo "NOT met: $1"; fi; }
if [ -n "${startup[txclient]:-}" ]; then
    echo
    verdict "login window within 250 ms" "${startup[txclient]} < 250"
    verdict "CPU under 0.05 % of one core" "${cpu[txclient]} < 0.05"
    verdict "RSS under 45 MiB" "${rss[txclient]} < 45 * 1024"
    if [ -n "${startup[ktimetracker]:-}" ]; then
        verdict "login window sooner than ktimetracker's" \
            "${startup[txclient]} < ${startup[ktimetracker]}"
        verdict "RSS under half of ktimetracker's" "${rss[txclient]} < ${rss[ktimetracker]} / 2"
    fi
fi
