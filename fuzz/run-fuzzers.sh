#!/usr/bin/env bash
# Runs every fuzz target for a while, all at once, and fails if one of them
# finds a crash, a leak, a hang or an out-of-memory input.
#   fuzz/run-fuzzers.sh BINDIR [SECONDS [WORKDIR [TARGET...]]]
# TARGETs (import, json, dot, ...) pick some of the targets built; each uses
# one core. With FUZZ_KEEP_GOING=1 a target runs in libFuzzer's fork mode and
# goes on after a finding (each one's input is kept), so a long run ends at
# its time whatever it finds.
# BINDIR holds the fuzz_* programs (build-fuzz/bin). Each target starts from
# its committed seeds and findings (fuzz/corpus/<target>, fuzz/regressions/
# <target>, read only) and writes what it learns to WORKDIR/<target>/corpus
# (default: a fresh temporary folder, removed at the end unless something was
# found); a finding's input lands in WORKDIR/<target>/ as crash-*, leak-*,
# timeout-* or oom-*: copy it to fuzz/regressions/<target>/ with the fix.
set -euo pipefail
bindir=$(cd "$1" && pwd)
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
if [[ -n "${3:-}" ]]; then
  work=$3
  keep=1
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/vkrb-fuzz.XXXXXX")
  keep=0
fi

# Every target that was built (fuzz_draw and fuzz_graphml need libxml2,
# fuzz_dot Graphviz's cgraph), with its options:
# the VKRB and text inputs go up to 1 MB, so that deep and wide files are in
# reach; a whole command on such a file may take a few seconds under the
# sanitizers.
declare -A options=(
  [import]="-max_len=1048576 -timeout=10"
  [dump]="-max_len=1048576 -timeout=10"
  [draw]="-max_len=1048576 -timeout=10"
  [dataset]="-max_len=4096 -timeout=2"
  [values]="-max_len=512 -timeout=2"
  [decimal]="-max_len=256 -timeout=2"
  [json]="-max_len=1048576 -timeout=10"
  [graphml]="-max_len=1048576 -timeout=10"
  [gml]="-max_len=1048576 -timeout=10"
  [dot]="-max_len=1048576 -timeout=10"
  [mtx]="-max_len=1048576 -timeout=10"
  [pajek]="-max_len=1048576 -timeout=10"
  [graph6]="-max_len=1048576 -timeout=10"
  [sparse6]="-max_len=1048576 -timeout=10"
  [gexf]="-max_len=1048576 -timeout=10"
  [nodelink]="-max_len=1048576 -timeout=10"
  [tables]="-max_len=1048576 -timeout=10"
  [decompress]="-max_len=65536 -timeout=10"
  [edgelist]="-max_len=1048576 -timeout=10"
)
wanted=("${@:4}")
[[ ${#wanted[@]} -eq 0 ]] && wanted=(import dump draw dataset values decimal json graphml gml dot edgelist mtx pajek graph6 sparse6 gexf nodelink tables decompress)
targets=()
for t in "${wanted[@]}"; do
  [[ -x "$bindir/fuzz_$t" ]] && targets+=("$t")
done
mode=()
[[ "${FUZZ_KEEP_GOING:-0}" == 1 ]] && mode=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus"
  # shellcheck disable=SC2086
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "$bindir/fuzz_$t" "${mode[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
    ${options[$t]} -artifact_prefix="$work/$t/" \
    "$work/$t/corpus" "$here/corpus/$t" $( [[ -d "$here/regressions/$t" ]] && echo "$here/regressions/$t" ) \
    > "$work/$t/log.txt" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  found=$(find "$work/$t" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 -name 'timeout-*' \
    -o -maxdepth 1 -name 'oom-*' | wc -l)
  if wait "${pids[$i]}" && [[ $found -eq 0 ]]; then
    if [[ ${#mode[@]} -gt 0 ]]; then  # fork mode: "#RUNS: cov: C ft: F corp: N exec/s R ..."
      read -r runs rate corpus < <(grep -aE '^#[0-9]+: cov:' "$work/$t/log.txt" | tail -1 |
        awk '{sub(/^#/, "", $1); sub(/:$/, "", $1); print $1, $9, $7}')
    else
      stats=$(grep -aE '^stat::(number_of_executed_units|average_exec_per_sec):' "$work/$t/log.txt" | awk '{print $2}' | paste -sd' ')
      corpus=$(grep -aoE 'corp: [0-9]+/[0-9]+[a-zA-Z]*' "$work/$t/log.txt" | tail -1 | cut -d' ' -f2)
      read -r runs rate <<< "$stats"
    fi
    echo "fuzz_$t: ${seconds}s, ${runs:-?} runs, ${rate:-?} exec/s, corpus ${corpus:-?}: no finding"
  else
    failed=1
    echo "fuzz_$t: FOUND A FAULT; input and log in $work/$t/" >&2
    grep -aE 'ERROR:|broken contract|runtime error|SUMMARY' "$work/$t/log.txt" | head -5 >&2 || true
  fi
done

if [[ $failed -eq 0 && $keep -eq 0 ]]; then rm -rf "$work"; fi
exit $failed
