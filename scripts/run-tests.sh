#!/usr/bin/env bash
# Builds and runs the whole test suite in each configuration, then prints one
# overall line "N passed, M failed[, K skipped]" summing them all.
#   scripts/run-tests.sh [plain] [asan] [tsan]      (default: all three)
# plain: RelWithDebInfo in $BUILD (build), the whole suite.
# asan:  Debug with AddressSanitizer and UndefinedBehaviorSanitizer in $ASAN
#        (build-asan), the whole suite.
# tsan:  ThreadSanitizer in $TSAN (build-tsan), the tests that start threads
#        (ctest label "threads", declared beside each test folder's sources).
# A configuration that fails to configure or build is reported and counted
# as a failure; the others still run. Exit status 0 when nothing failed.
# Environment: JOBS (parallel jobs), CMAKE_FLAGS (extra configure arguments).
set -uo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
cd "$source"
jobs=${JOBS:-$(nproc)}
read -r -a extra <<<"${CMAKE_FLAGS:-}"
configs=("$@")
[[ ${#configs[@]} -gt 0 ]] || configs=(plain asan tsan)

reports=()
for config in "${configs[@]}"; do
  case $config in
    plain) dir=${BUILD:-build}; args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo); targets=(); filter=() ;;
    asan) dir=${ASAN:-build-asan}; args=(-DCMAKE_BUILD_TYPE=Debug -DVEKRA_SANITIZE=ON); targets=(); filter=() ;;
    tsan) dir=${TSAN:-build-tsan}; args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEKRA_TSAN=ON)
          targets=(); filter=(-L threads) ;;
    *) echo "run-tests: unknown configuration '$config' (plain, asan, tsan)" >&2; exit 2 ;;
  esac
  report="$source/$dir/test-report.xml"
  rm -f "$report"
  reports+=("$config=$report")
  echo "==== $config: configure and build in $dir"
  start=$(date +%s)
  mkdir -p "$dir"
  log="$dir/configure.log"
  if ! scripts/configure.sh "$dir" "${args[@]}" "${extra[@]}" >"$log" 2>&1; then
    tail -n 20 "$log"; echo "==== $config: configure failed (log: $log)"; continue
  fi
  # Optional parts left out for a missing package say so in one line each.
  grep -iE '^-- .*(skipped|skipping|not built|left out|not found)' "$log" |
    grep -vE 'Check for working|Looking for|Performing Test|Could NOT find|Detecting' | sed "s/^-- /$config: /" || true
  if ! cmake --build "$dir" -j "$jobs" "${targets[@]}"; then
    echo "==== $config: build failed"; continue
  fi
  echo "==== $config: running the tests"
  (cd "$dir" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
     UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
     ctest --output-on-failure -j "$jobs" "${filter[@]}" --output-junit "$report")
  echo "==== $config: done in $(($(date +%s) - start)) s"
done

echo "==== summary"
exec /usr/bin/python3 scripts/test-summary.py "${reports[@]}"
