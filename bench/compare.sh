#!/usr/bin/env bash
# Measures the engine of revision REV against the work tree's in one go: builds
# both engines alone (no JUCE) side by side under build-compare/, then runs the
# two benchmarks in turns, patch by patch, so that both see the same machine
# load, and prints the real-time factors and their ratio per patch.
#
# Usage: bench/compare.sh REV [seconds of audio per run, default 2] [runs per patch, default 7]
#        [benchmark options, e.g. --sse2 (the work tree's engine without its AVX2 code)]
#
# Both sides are built from the work tree's bench/engine_bench.cpp, so they
# measure the same way; only the engine differs.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 REV [seconds per run] [runs per patch] [benchmark options]" >&2
    exit 2
fi

root=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
rev=$1
seconds=${2:-2}
runs=${3:-7}
options=("${@:4}")
commit=$(git -C "$root" rev-parse --verify "$rev^{commit}")
out="$root/build-compare"
src="$out/rev-src"
patches=(init worst arp)

mkdir -p "$out"
git -C "$root" worktree prune
if [ -e "$src" ]; then
    git -C "$root" worktree remove --force "$src" 2>/dev/null || rm -rf "$src"
fi
git -C "$root" worktree add --detach --quiet "$src" "$commit"
trap 'git -C "$root" worktree remove --force "$src" 2>/dev/null || true' EXIT
cp "$root/bench/engine_bench.cpp" "$src/bench/engine_bench.cpp"

build() # source folder, build folder
{
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIXOLAN_WITH_JUCE=OFF \
        -DBRIXOLAN_BUILD_TESTS=OFF -DBRIXOLAN_BUILD_BENCH=ON >/dev/null
    cmake --build "$2" --target engine_bench --parallel 8 >/dev/null
}

echo "Building ${rev} ($(git -C "$root" rev-parse --short "$commit")) and the work tree ..."
build "$src" "$out/rev"
build "$root" "$out/work"

before="$out/rev/bench/engine_bench"
after="$out/work/bench/engine_bench"

factor() # program, patch: the median real-time factor it prints
{
    "$1" "$seconds" "${options[@]}" "$2" | awk -v p="$2" '$1 == p { for (i = 1; i < NF; ++i) if ($i == "factor") { sub ("x", "", $(i + 1)); print $(i + 1) } }'
}

median()
{
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "Each run: ${seconds} s of audio (median of 5 rounds); ${runs} runs per side and patch, taking turns.${options[*]:+ Options: ${options[*]}}"
printf "%-6s %12s %12s %8s %8s\n" patch "${rev:0:12}" "work tree" ratio paired

for patch in "${patches[@]}"; do
    a=() b=() pairs=()
    for ((r = 0; r < runs; ++r)); do
        # Alternate which side goes first, so that a drift in machine load
        # does not favour one of them.
        if ((r % 2 == 0)); then
            x=$(factor "$before" "$patch"); y=$(factor "$after" "$patch")
        else
            y=$(factor "$after" "$patch"); x=$(factor "$before" "$patch")
        fi
        a+=("$x") b+=("$y")
        pairs+=("$(awk -v x="$x" -v y="$y" 'BEGIN { print y / x }')")
    done

    ma=$(printf "%s\n" "${a[@]}" | median)
    mb=$(printf "%s\n" "${b[@]}" | median)
    mp=$(printf "%s\n" "${pairs[@]}" | median)
    awk -v p="$patch" -v a="$ma" -v b="$mb" -v q="$mp" \
        'BEGIN { printf "%-6s %11.1fx %11.1fx %7.2fx %7.2fx\n", p, a, b, b / a, q }'
done

echo "ratio: work tree's median factor over ${rev}'s; paired: median of the per-run ratios."
