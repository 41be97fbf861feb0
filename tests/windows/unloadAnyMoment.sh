#!/usr/bin/env bash
# Unloads the real Oarlume.asi under wine at chosen moments of the scripted ride: in every maneuver
# mid-stroke, in each kind of wait, in the seat-settling wait. Each moment runs on its own
# (oarlume-host.exe unload-at), so a crash names the moment.
# Usage: unloadAnyMoment.sh WINE_RUNNER OARLUME_HOST_EXE
set -uo pipefail
runner=$1 host_exe=$2

# frames run before the unload | where that leaves the main script | words that one call of its
# last frame must hold, so that a change of the ride cannot move the moment unnoticed
points=(
    '0|loaded, no frame run yet'
    '10|the loop with the ped not yet aboard|localPlayerPed'
    '30|seat-settling wait, the ped still sliding into the seat|entityPosition(11,'
    '100|seat-settling pause of 2000 ms|scriptWait(2000)'
    '221|forward stroke: waiting for its clip to start|startPedAnim "row"'
    '236|forward stroke: mid-stroke, pushing|entityAnimActive "row"|pushEntity'
    '250|forward stroke: between two pushes|entityAnimActive "row"|pointDistance'
    '300|forward stroke: arm-pose wait|bonePosition'
    '307|forward stroke: the 100 ms closing clip|startPedAnim "brake_left"|scriptWait(100)'
    '555|left steering stroke: the 100 ms lead-in|startPedAnim "steer_left_cruise"|scriptWait(100)'
    '572|left steering stroke: mid-stroke, pushing|entityAnimActive "steer_left"|pushEntity'
    '735|right steering stroke: mid-stroke, pushing|entityAnimActive "steer_right"|pushEntity'
    '890|fast stroke: mid-stroke, pushing|entityAnimActive "row_fast"|pushEntity'
    '944|fast stroke: the 100 ms closing clip|startPedAnim "brake_right"|scriptWait(100)'
    '962|fast right stroke: mid-stroke, pushing|entityAnimActive "steer_right_fast"|pushEntity'
    '1030|fast right stroke: arm-reach wait|bonePosition'
    '1070|fast left stroke: mid-stroke, pushing|entityAnimActive "steer_left_fast"|pushEntity'
    '1142|cruise stroke: mid-stroke, pushing|entityAnimActive "row_fast_cruise"|pushEntity'
    '1215|cruise stroke: arm-reach wait|bonePosition'
    '1250|cruise left stroke: mid-stroke, pushing|entityAnimActive "steer_left_fast_cruise"|pushEntity'
    '1356|cruise right stroke: mid-stroke, pushing|entityAnimActive "steer_right_fast_cruise"|pushEntity'
    '1414|backward turn: waiting for its clip to start|startPedAnim "steer_left_cruise"'
    '1428|backward turn left: mid-turn, pushing|entityAnimActive "steer_left_cruise"|pushEntity'
    '1650|backward turn right: mid-turn, pushing|entityAnimActive "steer_right_cruise"|pushEntity'
    '1784|brake turn: waiting for its clip to start|startPedAnim "brake_right"'
    '1798|brake turn right: mid-turn, pushing|entityAnimActive "brake_right"|pushEntity'
    '1895|brake turn left: mid-turn, pushing|entityAnimActive "brake_left"|pushEntity'
    '2015|scull turn left: mid-turn, pushing|entityAnimActive "scull_left"|pushEntity'
    '2155|scull turn right: mid-turn, pushing|entityAnimActive "scull_right"|pushEntity'
    '2475|the loop with the vehicle gate closed|pedVehicleGate'
    '2950|the loop after the ped left the boat|localPlayerPed'
)

# A file, not a pipe, for each run's output: wine's server outlives the run and would hold a
# pipe open for seconds.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
passed=0
failed=0
failures=()
for point in "${points[@]}"; do
    IFS='|' read -r -a fields <<<"$point"
    frames=${fields[0]} what=${fields[1]}
    "$runner" "$host_exe" unload-at "$frames" "${fields[@]:2}" >"$log" 2>&1
    status=$?
    if [ "$status" -eq 0 ]; then
        passed=$((passed + 1))
        echo "ok: unload after $frames frames, $what"
    else
        failed=$((failed + 1))
        failures+=("$frames")
        echo "FAILED (exit $status): unload after $frames frames, $what"
        # A crash under wine prints a long register and module dump: its head says enough.
        head -n 60 "$log" | sed 's/^/    /'
    fi
done
echo "unload points: $passed passed, $failed failed${failures[*]:+ (after ${failures[*]} frames)}"
((failed == 0))
