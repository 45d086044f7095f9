#!/usr/bin/env bash
# Sets up, builds and runs every test: the full build (plug-in, standalone,
# engine, processor, editor and plug-in tests) under a virtual display, then
# the engine, processor and editor tests again in a debug build under
# AddressSanitizer and UndefinedBehaviorSanitizer, where the framework's
# assertions are live, and the engine's tests in its plain form without
# vector instructions.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIXOLAN_WITH_JUCE=ON -DBRIXOLAN_SANITIZE=OFF >/dev/null
cmake --build build --parallel "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DBRIXOLAN_WITH_JUCE=ON -DBRIXOLAN_SANITIZE=ON -DBRIXOLAN_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize --parallel "$jobs" --target brixolan_engine_tests brixolan_processor_tests brixolan_editor_tests

# The engine once more in its plain form, without vector instructions: the
# form that processors without SSE2 (and builds that ask for it) run.
cmake -S . -B build-scalar -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-DBRIXOLAN_SIMD_SCALAR \
    -DBRIXOLAN_WITH_JUCE=OFF -DBRIXOLAN_BUILD_BENCH=OFF >/dev/null
cmake --build build-scalar --parallel "$jobs"

status=0

echo "== Release build"
xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir build --output-on-failure --parallel "$jobs" || status=1

# The one test that renders a thousand large knob images is left to the
# release run: under the sanitizers it takes minutes and checks no memory
# use the others do not.
echo "== Engine, processor and editor under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs" -L "engine|processor|editor" \
        -E "KnobImages.AThousandSizesStayWithinTheBound" || status=1

echo "== Engine in its plain form"
ctest --test-dir build-scalar --output-on-failure --parallel "$jobs" || status=1

exit $status
