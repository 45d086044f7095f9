#!/usr/bin/env bash
# Sets up, builds and runs every test: the full build (plug-in, standalone,
# engine and processor tests) under a virtual display, then the engine tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIXOLAN_WITH_JUCE=ON -DBRIXOLAN_SANITIZE=OFF >/dev/null
cmake --build build --parallel "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRIXOLAN_WITH_JUCE=OFF -DBRIXOLAN_SANITIZE=ON -DBRIXOLAN_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize --parallel "$jobs"

status=0

echo "== Release build"
xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir build --output-on-failure --parallel "$jobs" || status=1

echo "== Engine under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs" || status=1

exit $status
