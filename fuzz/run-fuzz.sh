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
    # of a few packets or segments; longer seeds are cut there.  The
    # converting WAV reader resamples every input: short inputs keep it quick.
    case $target in
        menu | demux) max_len=16384 ;;
        stream_menu) max_len=8192 ;;
        wav) max_len=1024 ;;
        *) max_len=65536 ;;
    esac
    if [ -n "$fuzz_runs" ]; then limit=(-runs="$fuzz_runs"); else limit=(-max_total_time="$fuzz_time"); fi
    start=$(date +%s)
    "$binary" "${limit[@]}" -timeout=25 -rss_limit_mb=4096 -max_len=$max_len \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" "$corpus" >"$log" 2>&1
    status=$?
    seconds=$(($(date +%s) - start))
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    # Faults end the run (crash-, timeout-, oom-, leak-); slow units are kept
    # and named too, as they may show a reader doing far more than it should.
    findings=$(find "$artifacts" -type f | wc -l)
    kinds=$(find "$artifacts" -type f -printf '%f\n' | sed 's/-[0-9a-f]*$//' | sort | uniq -c |
        awk '{printf "%s%s %s", sep, $1, $2; sep=", "}')
    result="$findings${kinds:+ ($kinds)}"
    if [ "$status" -ne 0 ]; then
        failed=1
        result="$result, exit $status: $(grep -m1 -E '^(==[0-9]+==ERROR|SUMMARY|Property failed)' "$log")"
    fi
    printf '%-14s %12s %8s  %s\n' "$target" "${executions:-?}" "$seconds" "$result"
done
exit $failed
