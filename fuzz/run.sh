#!/usr/bin/env bash
# Builds the ini fuzzer (preset fuzz: clang 14, libFuzzer, ASan, UBSan) and runs it for a bounded
# time on fuzz/corpus; fails on any crash, sanitizer report or reader/model mismatch.
# Usage: fuzz/run.sh [SECONDS]   (default 60). New inputs it finds stay in build/fuzz/work.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-60}

mkdir -p build
if [ ! -f build/fuzz/CMakeCache.txt ] && ! cmake --preset fuzz >build/fuzz-configure.log 2>&1; then
    tail -n 20 build/fuzz-configure.log
    echo "fuzz: FAILED to configure (clang-14 and libclang-rt-14-dev installed?)"
    exit 1
fi
if ! cmake --build --preset fuzz >build/fuzz-build.log 2>&1; then
    tail -n 40 build/fuzz-build.log
    echo "fuzz: FAILED to build"
    exit 1
fi

work=build/fuzz/work
mkdir -p "$work/corpus" "$work/artifacts"
log=build/fuzz-run.log
# The first folder takes what the run finds; the seeds are only read.
build/fuzz/ini-fuzz -max_total_time="$seconds" -max_len=4096 -timeout=10 -dict=fuzz/ini.dict \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" fuzz/corpus \
    >"$log" 2>&1
status=$?

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
if [ "$status" -ne 0 ]; then
    # The mismatch or sanitizer report, then where libFuzzer kept the input.
    grep -n -m1 -E 'ini reader and model differ|ERROR: (AddressSanitizer|libFuzzer)|runtime error' \
        "$log" | cut -d: -f1 | { read -r first && sed -n "${first},\$p" "$log" | head -n 40; }
    grep -E '^(artifact_prefix|Test unit written)' "$log"
    echo "fuzz: FAILED (exit $status) after ${runs:-?} executions; replay with:" \
        "build/fuzz/ini-fuzz $work/artifacts/<crash file>"
    exit 1
fi
inputs=$(grep -o 'INITED .*corp: [0-9]*' "$log" | sed 's/.*corp: //' | tail -n 1)
echo "fuzz: ${runs:-?} executions in $seconds s (${rate:-?}/s), corpus of ${inputs:-?} inputs at start;" \
    "no crash, no mismatch between the ini reader and its model"
