#!/usr/bin/env bash
# Checks that the AVX2 clones of the core's loops over edge ends were
# compiled as vector loops (256-bit ymm registers), which the build's
# optimisation level decides: at -O2 GCC keeps them one element per step.
#   scripts/check-vector-loops.sh LIBVEKRA_CORE_SO
set -euo pipefail
lib=${1:?usage: check-vector-loops.sh LIBVEKRA_CORE_SO}
status=0
for fn in highestEnd endBounds; do
  ymm=$(objdump -d --no-show-raw-insn "$lib" |
    awk -v fn="$fn" '$0 ~ fn ".*\\.avx2>:$" {p=1; next} p && /^$/ {exit} p' | grep -c ymm || true)
  if [[ $ymm -eq 0 ]]; then
    echo "check-vector-loops: the AVX2 clone of $fn uses no ymm register: not vectorised" >&2
    status=1
  else
    echo "check-vector-loops: $fn: $ymm instructions on ymm registers"
  fi
done
exit $status
