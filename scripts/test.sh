#!/usr/bin/env bash
# Sets up, builds and runs every test: the full build (plug-in, standalone,
# engine, processor, editor and plug-in tests) under a virtual display, then
# the engine, processor and editor tests again in a debug build under
# AddressSanitizer and UndefinedBehaviorSanitizer, where the framework's
# assertions are live; the processor tests, the editor tests that run threads
# of their own and the tests of the built VST3 in a debug build under
# ThreadSanitizer; and the engine's tests in its plain form without vector
# instructions.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIXOLAN_WITH_JUCE=ON -DBRIXOLAN_SANITIZE=OFF >/dev/null
cmake --build build --parallel "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DBRIXOLAN_WITH_JUCE=ON -DBRIXOLAN_SANITIZE=ON -DBRIXOLAN_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize --parallel "$jobs" --target brixolan_engine_tests brixolan_processor_tests brixolan_editor_tests

# ThreadSanitizer cannot share a build with AddressSanitizer. The framework
# is compiled with it too, and the VST3 that the plug-in tests load.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DBRIXOLAN_WITH_JUCE=ON -DBRIXOLAN_SANITIZE_THREAD=ON -DBRIXOLAN_BUILD_BENCH=OFF >/dev/null
cmake --build build-tsan --parallel "$jobs" --target brixolan_processor_tests brixolan_editor_tests brixolan_plugin_tests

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

# Any report fails its test; a longer history lets a report show the earlier
# access too. The editor tests that run threads of their own
# carry the label "editor-threads" (tests/CMakeLists.txt); the others add
# nothing here. The plug-in window's test, which opens and resizes large
# windows again and again, takes minutes under this sanitizer; the editor's
# own window test runs the editor against an audio thread in process.
echo "== Processor, threaded editor and plug-in tests under ThreadSanitizer"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:history_size=7:suppressions=$PWD/tests/tsan.supp" \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir build-tsan --output-on-failure --parallel "$jobs" -L "processor|editor-threads|plugin" \
        -E "HostedPluginTest.EditorOpensResizesAndClosesWhileAudioRenders" || status=1

echo "== Engine in its plain form"
ctest --test-dir build-scalar --output-on-failure --parallel "$jobs" || status=1

exit $status
