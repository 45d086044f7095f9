#!/usr/bin/env bash
# Sets up, builds and starts the standalone BRIXOLAN program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIXOLAN_WITH_JUCE=ON -DBRIXOLAN_SANITIZE=OFF >/dev/null
cmake --build build --parallel "$(nproc)" --target Brixolan_Standalone
exec build/Brixolan_artefacts/Release/Standalone/BRIXOLAN "$@"
