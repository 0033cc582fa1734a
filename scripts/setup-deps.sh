#!/usr/bin/env bash
# Installs the Debian packages a job needs, when they are missing.
#   scripts/setup-deps.sh GROUP...      (default: build)
# Groups:
#   build    what the libraries, the plugin modules and the vkrb command need
#   test     what the test suite needs on top of build (GoogleTest, the interop peers, Chromium for the page)
#   python   the Python extension module (pybind11, NumPy, pytest; pandas, SciPy, Dask for its optional parts)
#   bench    the benchmarks and their peers
#   fuzz     clang and its sanitizer runtimes for the libFuzzer targets
#   package  the Debian package and its man page
#   fresh    the fresh-machine check (debootstrap)
#   web      the interactive page of vkrb draw OUT.html (Node.js and npm, to bundle it)
# Prints what it installs; does nothing when all is there. Runs apt-get as root,
# through sudo otherwise, and waits for a dpkg lock held by another apt run.
set -euo pipefail

declare -A groups=(
  [build]="build-essential cmake pkg-config qtbase5-dev qtbase5-dev-tools rapidjson-dev libcli11-dev libxml2-dev libgraphviz-dev libcairo2-dev zlib1g-dev libbz2-dev liblzma-dev libzstd-dev"
  [test]="googletest libgtest-dev libgmock-dev libxml2-utils gzip bzip2 xz-utils zstd python3 python3-networkx python3-igraph python3-scipy python3-pandas graphviz graphviz-doc librsvg2-bin help2man chromium"
  [python]="python3 python3-dev pybind11-dev python3-numpy python3-pytest python3-pandas python3-scipy python3-dask python3-distributed"
  [bench]="libbenchmark-dev libigraph-dev python3 python3-networkx python3-igraph python3-numpy python3-scipy python3-pandas graphviz time gzip bzip2 xz-utils zstd"
  [fuzz]="clang-14 libclang-rt-14-dev"
  [package]="dpkg-dev file help2man"
  [fresh]="debootstrap"
  [web]="nodejs npm"
)

wanted=()
for group in "${@:-build}"; do
  [[ -n "${groups[$group]:-}" ]] || { echo "setup-deps: unknown group '$group' (known: ${!groups[*]})" >&2; exit 2; }
  for pkg in ${groups[$group]}; do wanted+=("$pkg"); done
done

# Whether an installed package provides pkg (a nodejs build that carries its own npm, say).
provided() {
  dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null |
    awk -v want="$1" '$1 == "ii" { for (i = 2; i <= NF; i++) { p = $i; sub(/,$/, "", p); if (p == want) found = 1 } } END { exit !found }'
}

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" &&
     ! provided "$pkg"; then
    [[ " ${missing[*]} " == *" $pkg "* ]] || missing+=("$pkg")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup-deps: installing ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "setup-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
# Wait up to ten minutes for another apt or dpkg run instead of failing at once.
apt_opts=(-o DPkg::Lock::Timeout=600 -o Acquire::Retries=3)
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" install -y -qq --no-install-recommends "${missing[@]}"
echo "setup-deps: installed ${missing[*]}"
