#!/usr/bin/env bash
# Configures (or reconfigures) one build folder; safe to rerun at any time.
#   scripts/configure.sh BUILD_DIR [CMAKE_ARGS...]
# Runs CMake's configure step every time, so a folder whose earlier configure
# failed or was interrupted, or that was configured before a package was
# installed, is brought up to date instead of being trusted. When configure
# fails or is interrupted, the folder's cache is removed, so that the next run
# starts afresh rather than from a half-written state.
set -euo pipefail
dir=${1:?usage: configure.sh BUILD_DIR [CMAKE_ARGS...]}
shift
source=$(cd "$(dirname "$0")/.." && pwd)
forget() { rm -f "$dir/CMakeCache.txt"; }
trap 'forget; exit 130' INT TERM
if ! cmake -S "$source" -B "$dir" "$@"; then
  forget
  echo "configure: CMake failed for $dir (its cache was removed; fix the cause and run again)" >&2
  exit 1
fi
