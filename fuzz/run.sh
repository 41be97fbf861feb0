#!/usr/bin/env bash
# Builds the fuzzers (preset fuzz: clang 14, libFuzzer, ASan, UBSan) and runs each for a bounded
# time on its seeds; fails on any crash, sanitizer report, reader/model mismatch or unsafe message.
# Usage: fuzz/run.sh [SECONDS]   (default 60, for each fuzzer). New inputs stay in build/fuzz/work.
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

# fuzzer, dictionary, longest input, the seed folders (only read), what a clean run shows.
fuzzers=(
    "ini-fuzz fuzz/ini.dict 4096 fuzz/corpus|no mismatch between the ini reader and its model"
    "scenario-fuzz fuzz/scenario.dict 8192 fuzz/scenarioSeeds scenarios|no unsafe message"
    "ini-check-fuzz fuzz/ini.dict 8192 tests/fixtures/ini|no unsafe warning"
)
failed=0
for entry in "${fuzzers[@]}"; do
    read -r name dict maxLen seeds <<<"${entry%%|*}"
    clean=${entry#*|}
    work=build/fuzz/work/$name
    mkdir -p "$work/corpus" "$work/artifacts"
    log=build/fuzz-$name.log
    # The first folder takes what the run finds; the seeds are only read.
    # shellcheck disable=SC2086
    build/fuzz/"$name" -max_total_time="$seconds" -max_len="$maxLen" -timeout=10 -dict="$dict" \
        -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" $seeds \
        >"$log" 2>&1
    status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    if [ "$status" -ne 0 ]; then
        # The mismatch, unsafe message or sanitizer report, then where libFuzzer kept the input.
        grep -n -m1 -E 'ini reader and model differ|^fuzz: |ERROR: (AddressSanitizer|libFuzzer)|runtime error' \
            "$log" | cut -d: -f1 | { read -r first && sed -n "${first},\$p" "$log" | head -n 40; }
        grep -E '^(artifact_prefix|Test unit written)' "$log"
        echo "fuzz: $name FAILED (exit $status) after ${runs:-?} executions; replay with:" \
            "build/fuzz/$name $work/artifacts/<crash file>"
        failed=1
        continue
    fi
    inputs=$(grep -o 'INITED .*corp: [0-9]*' "$log" | sed 's/.*corp: //' | tail -n 1)
    echo "fuzz: $name: ${runs:-?} executions in $seconds s (${rate:-?}/s), corpus of" \
        "${inputs:-?} inputs at start; no crash, $clean"
done
exit "$failed"
