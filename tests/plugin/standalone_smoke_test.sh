#!/usr/bin/env bash
# Starts the standalone program with a fresh home folder and no audio device,
# lets it run for a moment, asks it to quit (SIGINT, which the framework turns
# into an orderly quit) and checks that it ran, quit with status 0 and wrote
# its settings file on the way out.
set -u

program="$1"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# An empty ALSA configuration: no audio device can be opened.
: > "$home/asound.conf"

HOME="$home" ALSA_CONFIG_PATH="$home/asound.conf" "$program" >"$home/output.txt" 2>&1 &
pid=$!

sleep 4
if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "the program ended by itself (status $?) before it was asked to quit"
    cat "$home/output.txt"
    exit 1
fi

kill -INT "$pid"

for _ in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done

if kill -0 "$pid" 2>/dev/null; then
    echo "the program did not quit within 20 seconds of being asked"
    kill -KILL "$pid"
    exit 1
fi

wait "$pid"
status=$?
if [ "$status" -ne 0 ]; then
    echo "the program quit with status $status"
    cat "$home/output.txt"
    exit 1
fi

settings="$home/.config/BRIXOLAN.settings"
if ! grep -q "audioSetup" "$settings" 2>/dev/null; then
    echo "the program did not write its settings to $settings"
    exit 1
fi

echo "started, quit cleanly and wrote its settings"
