#!/usr/bin/env bash
# Runs every fuzz target for a while, all at once, and fails if one of them
# finds a crash, a leak, a hang or an out-of-memory input.
#   fuzz/run-fuzzers.sh BINDIR [SECONDS [WORKDIR]]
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
  [json]="-max_len=1048576 -timeout=10"
  [graphml]="-max_len=1048576 -timeout=10"
  [gml]="-max_len=1048576 -timeout=10"
  [dot]="-max_len=1048576 -timeout=10"
  [edgelist]="-max_len=1048576 -timeout=10"
)
targets=()
for t in import dump draw dataset values json graphml gml dot edgelist; do
  [[ -x "$bindir/fuzz_$t" ]] && targets+=("$t")
done

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus"
  # shellcheck disable=SC2086
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "$bindir/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
    ${options[$t]} -artifact_prefix="$work/$t/" \
    "$work/$t/corpus" "$here/corpus/$t" $( [[ -d "$here/regressions/$t" ]] && echo "$here/regressions/$t" ) \
    > "$work/$t/log.txt" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    stats=$(grep -E '^stat::(number_of_executed_units|average_exec_per_sec):' "$work/$t/log.txt" | awk '{print $2}' | paste -sd' ')
    corpus=$(grep -oE 'corp: [0-9]+/[0-9]+[a-zA-Z]*' "$work/$t/log.txt" | tail -1 | cut -d' ' -f2)
    read -r runs rate <<< "$stats"
    echo "fuzz_$t: ${seconds}s, ${runs:-?} runs, ${rate:-?} exec/s, corpus ${corpus:-?} (inputs/bytes): no finding"
  else
    failed=1
    echo "fuzz_$t: FOUND A FAULT; input and log in $work/$t/" >&2
    grep -E 'ERROR:|broken contract|runtime error|SUMMARY' "$work/$t/log.txt" | head -5 >&2 || true
  fi
done

if [[ $failed -eq 0 && $keep -eq 0 ]]; then rm -rf "$work"; fi
exit $failed
