#!/usr/bin/env bash
# A sound server of the tests' own: PulseAudio with one null sink, "ksp", so
# that a headless machine has a speaker whose monitor records what was played,
# and that a test can take away and bring back mid-recording.
#
#   tools/sound-server.sh start DIR   start it in DIR (socket DIR/native); prints
#                                     the PULSE_SERVER value
#   tools/sound-server.sh record DIR  record the sink's monitor into DIR/monitor.raw
#                                     (s16le, 16 kHz, mono) until stopped
#   tools/sound-server.sh heard DIR   how many seconds of that recording hold sound
#   tools/sound-server.sh stop DIR    stop it, its helper and the recording
#   tools/sound-server.sh run [--expect-sound] COMMAND...
#                                     COMMAND with a server of its own in a fresh
#                                     folder; with --expect-sound it fails when
#                                     the sink heard less than a second of sound
#
# A test takes the speaker away by creating the file unplug in the folder that
# KSP_TEST_SOUND_CONTROL names, and brings it back with plug; the helper
# answers each with <name>.done once the sink is gone or back. Files, not
# commands, so that a Windows test program under Wine can ask too.
# Exit status 77 when PulseAudio is not installed (tools/setup.sh installs it).
set -euo pipefail

start_server() { # dir
  local dir=$1
  command -v pulseaudio > /dev/null && command -v pactl > /dev/null || return 77
  mkdir -p "$dir/control" "$dir/home" "$dir/runtime"
  chmod 700 "$dir/runtime"
  # Its own home and runtime folder: no cookie, pid file or setting of the
  # user's is read or written, and servers of several runs do not meet.
  HOME=$dir/home XDG_RUNTIME_DIR=$dir/runtime \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --load="module-null-sink sink_name=ksp" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$dir/native" \
    > "$dir/pulseaudio.log" 2>&1 &
  echo $! > "$dir/pulseaudio.pid"
  export PULSE_SERVER=unix:$dir/native
  local _
  for _ in $(seq 100); do
    if pactl info > /dev/null 2>&1; then break; fi
    if ! kill -0 "$(cat "$dir/pulseaudio.pid")" 2> /dev/null; then
      cat "$dir/pulseaudio.log" >&2
      return 1
    fi
    sleep 0.1
  done
  pactl info > /dev/null || { echo "sound-server.sh: PulseAudio does not answer" >&2; return 1; }
  helper "$dir" > "$dir/helper.log" 2>&1 &
  echo $! > "$dir/helper.pid"
  echo "$PULSE_SERVER"
}

# Takes the sink away and brings it back on request.
helper() { # dir
  local dir=$1 control=$1/control module
  export PULSE_SERVER=unix:$dir/native
  while kill -0 "$(cat "$dir/pulseaudio.pid")" 2> /dev/null; do
    if [[ -e $control/unplug ]]; then
      rm -f "$control/unplug"
      for module in $(pactl list short modules | awk '$2 == "module-null-sink" { print $1 }'); do
        pactl unload-module "$module"
      done
      echo "unplugged at $(date +%T.%N)"
      touch "$control/unplug.done"
    fi
    if [[ -e $control/plug ]]; then
      rm -f "$control/plug"
      pactl list short sinks | grep -q $'\tksp\t' || pactl load-module module-null-sink sink_name=ksp > /dev/null
      pactl set-default-sink ksp
      echo "plugged at $(date +%T.%N)"
      touch "$control/plug.done"
    fi
    sleep 0.05
  done
}

# Appends what the sink's monitor hears to DIR/monitor.raw for as long as the
# server runs, starting again after the sink was taken away and brought back.
# At a short latency: a monitor's latency becomes its sink's, and a sink that
# renders two seconds at a time is no speaker a program would meet.
record_monitor() { # dir
  local dir=$1
  trap 'kill $! 2> /dev/null; exit 0' TERM
  while kill -0 "$(cat "$dir/pulseaudio.pid" 2> /dev/null)" 2> /dev/null; do
    parec -d ksp.monitor --latency-msec=20 --format=s16le --rate=16000 --channels=1 --raw >> "$dir/monitor.raw" 2> /dev/null &
    wait $! || true
    sleep 0.1
  done
}

heard() { # dir
  python3 - "$1/monitor.raw" << 'EOF'
import array, sys
a = array.array("h", open(sys.argv[1], "rb").read())
n = 160  # 10 ms
print(sum(1 for i in range(0, len(a) - n + 1, n) if max(map(abs, a[i:i + n])) > 100) / 100)
EOF
}

stop_server() { # dir
  local dir=$1 f
  for f in recorder helper pulseaudio; do
    if [[ -f $dir/$f.pid ]]; then
      kill "$(cat "$dir/$f.pid")" 2> /dev/null || true
      wait "$(cat "$dir/$f.pid")" 2> /dev/null || true
      rm -f "$dir/$f.pid"
    fi
  done
}

case ${1:-} in
  start) start_server "$2" ;;
  record)
    record_monitor "$2" > /dev/null 2>&1 &
    echo $! > "$2/recorder.pid"
    ;;
  heard) heard "$2" ;;
  stop) stop_server "$2" ;;
  run)
    shift
    expect=0
    if [[ ${1:-} == --expect-sound ]]; then expect=1; shift; fi
    dir=$(mktemp -d /tmp/ksp-sound.XXXXXX)
    trap 'stop_server "$dir"; rm -rf "$dir"' EXIT
    status=0
    start_server "$dir" > /dev/null || status=$?
    if [[ $status == 77 ]]; then echo "sound-server.sh: no PulseAudio here" >&2; exit 77; fi
    [[ $status == 0 ]] || exit "$status"
    export PULSE_SERVER=unix:$dir/native KSP_TEST_SOUND_CONTROL=$dir/control
    # What the sink hears, to tell a player that plays from one that only
    # believes it does; recorded afresh when a test has brought the sink back.
    record_monitor "$dir" > /dev/null 2>&1 &
    echo $! > "$dir/recorder.pid"
    "$@" || status=$?
    sleep 0.5
    stop_server "$dir"
    heard=$(heard "$dir")
    echo "sound-server.sh: the sink heard $heard s of sound"
    if [[ $expect == 1 && $status == 0 ]] && ! awk -v h="$heard" 'BEGIN { exit !(h >= 1) }'; then
      echo "sound-server.sh: the program believed it played, but the sink heard almost nothing" >&2
      status=1
    fi
    exit "$status"
    ;;
  *)
    sed -n '2,20p' "$0" >&2
    exit 2
    ;;
esac
