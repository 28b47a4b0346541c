#!/usr/bin/env bash
# Runs fuzz targets of a fuzz build, one after the other, each over its seed
# corpus for FUZZ_TIME seconds (default 60), or for FUZZ_RUNS executions when
# that is set.  New inputs go to BUILD/work/TARGET, findings (crash-*,
# timeout-*, oom-*, leak-*) to BUILD/artifacts/TARGET, each run's output to
# BUILD/logs/TARGET.log.  Prints one line per target (executions, seconds,
# findings) and exits non-zero when any target found a fault.
#
# usage: fuzz/run-fuzz.sh BUILD TARGET...
set -u

build=${1:?usage: fuzz/run-fuzz.sh BUILD TARGET...}
shift
fuzz_time=${FUZZ_TIME:-60}
fuzz_runs=${FUZZ_RUNS:-}
failed=0

printf '%-14s %12s %8s  %s\n' target executions seconds findings
for target in "$@"; do
    binary=$build/bin/fuzz_$target
    corpus=$build/corpus/$target
    work=$build/work/$target
    artifacts=$build/artifacts/$target
    log=$build/logs/$target.log
    mkdir -p "$work" "$artifacts" "$build/logs"
    # The targets that take streams and whole menus run much faster on inputs
    # of a few packets or segments; longer seeds are cut there.
    case $target in
        menu | stream_menu | demux) max_len=16384 ;;
        *) max_len=65536 ;;
    esac
    if [ -n "$fuzz_runs" ]; then limit=(-runs="$fuzz_runs"); else limit=(-max_total_time="$fuzz_time"); fi
    start=$(date +%s)
    "$binary" "${limit[@]}" -timeout=25 -rss_limit_mb=4096 -max_len=$max_len \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" "$corpus" >"$log" 2>&1
    status=$?
    seconds=$(($(date +%s) - start))
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    findings=$(find "$artifacts" -type f | wc -l)
    result="$findings"
    if [ "$status" -ne 0 ]; then
        failed=1
        result="$findings (exit $status: $(grep -m1 -E '^(==[0-9]+==ERROR|SUMMARY|Property failed)' "$log"))"
    fi
    printf '%-14s %12s %8s  %s\n' "$target" "${executions:-?}" "$seconds" "$result"
done
exit $failed
