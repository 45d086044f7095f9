#!/usr/bin/env bash
# Starts the standalone program with a fresh home folder and no audio device,
# waits until its window is on the display, lets it run for a moment, asks it
# to quit (SIGINT, which the framework turns into an orderly quit) and checks
# that it ran, quit with status 0 and wrote its settings file on the way out.
# It waits for the window and for the quit as long as a busy machine may
# need, never for a fixed time.
set -u

program="$1"
deadline=60 # seconds, for the window to show and for the program to quit

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi

for tool in xwininfo xprop; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing: it comes with Debian's x11-utils package (scripts/setup.sh installs it)"
        exit 1
    fi
done

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# An empty ALSA configuration: no audio device can be opened.
: > "$home/asound.conf"

HOME="$home" ALSA_CONFIG_PATH="$home/asound.conf" "$program" >"$home/output.txt" 2>&1 &
pid=$!

# True once a top-level window of the program (its _NET_WM_PID) is mapped.
window_shown() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
        if xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q " = $pid\$" \
            && xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"; then
            return 0
        fi
    done
    return 1
}

end=$((SECONDS + deadline))
until window_shown; do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        echo "the program ended by itself (status $?) before its window showed"
        cat "$home/output.txt"
        exit 1
    fi

    if [ "$SECONDS" -ge "$end" ]; then
        echo "the program's window did not show within $deadline seconds"
        kill -KILL "$pid"
        cat "$home/output.txt"
        exit 1
    fi

    sleep 0.1
done

# Then it runs for a moment with its window open and must still be running
# after it: a fault soon after opening shows here. Only time passes; nothing
# checked depends on how much the program got done meanwhile.
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "the program ended by itself (status $?) after its window showed, before it was asked to quit"
    cat "$home/output.txt"
    exit 1
fi

kill -INT "$pid"

end=$((SECONDS + deadline))
while kill -0 "$pid" 2>/dev/null; do
    if [ "$SECONDS" -ge "$end" ]; then
        echo "the program did not quit within $deadline seconds of being asked"
        kill -KILL "$pid"
        exit 1
    fi

    sleep 0.1
done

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

echo "started, showed its window, quit cleanly and wrote its settings"
