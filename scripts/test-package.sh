#!/usr/bin/env bash
# Checks the Debian package of a `make package` build folder as a clean machine
# would see it: unpacks it with dpkg -x into a temporary folder (no
# installation, no root), then runs the unpacked vkrb from there on the karate
# sample: its library and its module must come from the package, Qt 5 Core
# from the system. When the package holds the Python package, the unpacked
# one is imported by /usr/bin/python3 and reads the sample too.
#   scripts/test-package.sh PACKAGE_BUILD_DIR
set -euo pipefail

build=$(cd "${1:?usage: test-package.sh PACKAGE_BUILD_DIR}" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vekra-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
unset VEKRA_PLUGIN_PATH LD_LIBRARY_PATH

fail() { echo "test-package: $*" >&2; exit 1; }

debs=("$build"/vekra_*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "expected one vekra_*.deb in $build"
deb=${debs[0]}
echo "test-package: $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Depends | grep -q libqt5core5a || fail "the package does not depend on libqt5core5a"

contents=$(dpkg-deb -c "$deb")
for doc in copyright changelog.gz; do
  grep -q " \./usr/share/doc/vekra/$doc\$" <<<"$contents" || fail "the package has no /usr/share/doc/vekra/$doc"
done

root="$work/root"
dpkg -x "$deb" "$root"
vkrb="$root/usr/bin/vkrb"
[[ -x "$vkrb" ]] || fail "no usr/bin/vkrb in the package"

libs=$(ldd "$vkrb")
grep -q "libvekra-core.so.1 => $root/usr/" <<<"$libs" ||
  fail "the unpacked vkrb does not use the unpacked libvekra-core:"$'\n'"$libs"
plugins=$("$vkrb" plugins)
grep -q "library:  *$root/usr/lib/.*/vekra/plugins/libvkrbimport.so" <<<"$plugins" ||
  fail "the unpacked vkrb did not load the unpacked module:"$'\n'"$plugins"
modules=("$root"/usr/lib/vekra/plugins/libvkrbimport.so "$root"/usr/lib/*/vekra/plugins/libvkrbimport.so)
module=
for m in "${modules[@]}"; do [[ -f "$m" ]] && module=$m; done
[[ -n "$module" ]] || fail "no libvkrbimport.so in the package"
ldd "$module" | grep -q "libQt5Core.so.5 => /" || fail "Qt 5 Core is not found for the module"

"$vkrb" convert "$source/data/karate.json" "$work/karate.vkrb"
info=$("$vkrb" info "$work/karate.vkrb")
grep -qF "$work/karate.vkrb: 34 nodes, 78 edges, 2 subgraphs" <<<"$info" ||
  fail "unexpected vkrb info output:"$'\n'"$info"
echo "test-package: the unpacked vkrb reads the sample:"
head -n 1 <<<"$info"

pydir="$root/usr/lib/python3/dist-packages"
if [[ -d "$pydir/vekra" ]]; then
  out=$(cd "$work" && /usr/bin/python3 "$source/scripts/check-installed-python.py" \
    "$pydir" "$(dirname "$module")" "$work/karate.vkrb") || fail "the unpacked Python package failed"
  echo "test-package: $out"
fi
