#!/usr/bin/env bash
# Installs the Debian packages a job needs, when they are missing.
#   scripts/setup-deps.sh [build|bench|fuzz|package ...]   (default: build)
# Runs apt-get as root, through sudo otherwise. Does nothing when all is there.
set -euo pipefail

declare -A groups=(
  [build]="build-essential cmake pkg-config qtbase5-dev qtbase5-dev-tools googletest libgtest-dev libgmock-dev libbenchmark-dev rapidjson-dev libxml2-dev python3"
  [bench]="libigraph-dev python3-networkx time"
  [fuzz]="clang-14 libclang-rt-14-dev"
  [package]="dpkg-dev file"
  [draw]="librsvg2-bin"
)

wanted=()
for group in "${@:-build}"; do
  [[ -n "${groups[$group]:-}" ]] || { echo "setup-deps: unknown group '$group'" >&2; exit 2; }
  for pkg in ${groups[$group]}; do wanted+=("$pkg"); done
done

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup-deps: installing ${missing[*]}"
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
