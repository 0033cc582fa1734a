#!/usr/bin/env bash
# Proves that an installation is usable by others: installs a build tree into a
# temporary prefix, runs the installed vkrb there (and after moving the whole
# prefix elsewhere), builds examples/embed against it with find_package(Vekra)
# and once more with pkg-config, and runs the example on the karate sample;
# when the build made the Python package, imports the installed one with
# /usr/bin/python3 and reads the sample with it (before and after the move).
#   scripts/test-install.sh BUILD_DIR [EXTRA_CXX_FLAGS]
# EXTRA_CXX_FLAGS reach every compile and link of the example (the sanitizer
# flags of a sanitized build tree). Exit status 0 when every check passed.
set -euo pipefail

build=$(cd "${1:?usage: test-install.sh BUILD_DIR [EXTRA_CXX_FLAGS]}" && pwd)
extra_flags=${2:-}
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vekra-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
# The compiler of the build tree builds the example too.
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
cxx=${cxx:-c++}
# The installed command must find its module by itself.
unset VEKRA_PLUGIN_PATH

cmake=${CMAKE:-cmake}

fail() { echo "test-install: $*" >&2; exit 1; }
step() { echo "test-install: $*"; }
# Runs a command, keeping its output for the log when it fails.
quiet() { "$@" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "failed: $*"; }; }

step "installing $build into $prefix"
quiet "$cmake" --install "$build" --prefix "$prefix"

libdir=$(cd "$prefix" && dirname "$(ls lib*/libvekra-core.so.1 2>/dev/null | head -n 1)")
[[ -n "$libdir" && "$libdir" != . ]] || fail "no libvekra-core.so.1 under $prefix"
for f in bin/vkrb "$libdir/libvekra-core.so" "$libdir/vekra/plugins/libvkrbimport.so" \
         "$libdir/cmake/Vekra/VekraConfig.cmake" "$libdir/cmake/Vekra/VekraConfigVersion.cmake" \
         "$libdir/pkgconfig/vekra.pc" include/vekra/Graph.h include/vekra/cxx/Graph-inl.h include/vekra/detail/DenseSlots.h; do
  [[ -e "$prefix/$f" ]] || fail "$f is not installed"
done

step "installed vkrb: plugins, convert, info"
plugins=$("$prefix/bin/vkrb" plugins) || fail "vkrb plugins failed"
grep -qxF "  library:        $prefix/$libdir/vekra/plugins/libvkrbimport.so" <<<"$plugins" ||
  fail "the installed vkrb did not load the installed module:"$'\n'"$plugins"
sample="$work/karate.vkrb"
quiet "$prefix/bin/vkrb" convert "$source/data/karate.json" "$sample"
info=$("$prefix/bin/vkrb" info "$sample") || fail "vkrb info failed on the sample"
grep -q "34 nodes" <<<"$info" || fail "unexpected vkrb info output:"$'\n'"$info"

step "installed man page and bash completion"
completion="$prefix/share/bash-completion/completions/vkrb"
[[ -f "$completion" ]] || fail "the bash completion is not installed"
words=$(bash -c 'source "$1"; COMP_WORDS=(vkrb dump --p); COMP_CWORD=2; _vkrb; echo "${COMPREPLY[*]}"' _ "$completion")
grep -qw -- "--partial" <<<"$words" || fail "the completion offers no --partial for dump: $words"
if command -v help2man >/dev/null; then
  man="$prefix/share/man/man1/vkrb.1"
  [[ -f "$man" ]] || fail "the man page is not installed"
  if command -v man >/dev/null; then
    page=$(MANWIDTH=100 man -l "$man" 2>/dev/null) || fail "man cannot show $man"
    grep -q "convert" <<<"$page" || fail "the man page does not describe convert"
    for section in EXAMPLES "EXIT STATUS" FORMATS ENVIRONMENT; do
      grep -q "^$section" <<<"$page" || fail "the man page has no $section section"
    done
  fi
fi

step "installed copyright and changelog"
docs="$prefix/share/doc/vekra"
grep -qx "Copyright: the Vekra developers" "$docs/copyright" 2>/dev/null || fail "no $docs/copyright of the Vekra developers"
gzip -t "$docs/changelog.gz" 2>/dev/null || fail "$docs/changelog.gz is missing or not gzip"
cmp -s <(gzip -dc "$docs/changelog.gz") "$source/packaging/changelog" || fail "$docs/changelog.gz is not packaging/changelog"

step "building examples/embed with find_package(Vekra)"
quiet "$cmake" -S "$source/examples/embed" -B "$work/embed-build" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror $extra_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$extra_flags"
quiet "$cmake" --build "$work/embed-build"

expected="graph 0: 34 nodes, 78 edges, name \"Zachary's karate club\", labels"
check_embed() {  # BINARY [PLUGIN_DIR]
  local out
  out=$("$@" 2>"$work/err") || { cat "$work/err" >&2; fail "$* failed"; }
  head -n 1 <<<"$out" | grep -qF "$expected" || fail "unexpected output of $*:"$'\n'"$out"
  [[ $(grep -c '^  graph [0-9]*: 17 nodes' <<<"$out") -eq 2 ]] ||
    fail "the two faction subgraphs are missing from the output of $*:"$'\n'"$out"
}
step "running the example (compiled-in plugin folder, then one given on the command line)"
check_embed "$work/embed-build/embed" "$sample"
check_embed "$work/embed-build/embed" "$sample" "$prefix/$libdir/vekra/plugins"
step "running the example on the JSON sample (the JSON Import plugin of the format module)"
check_embed "$work/embed-build/embed" "$source/data/karate.json"
out=$("$work/embed-build/embed" "$work/missing.vkrb" 2>&1) && fail "importing a missing file succeeded"
grep -qF "missing.vkrb" <<<"$out" || fail "no reason given for a missing file: $out"
[[ $(grep -cF "missing.vkrb" <<<"$out") -eq 1 ]] || fail "a missing file is reported more than once: $out"

step "running the example on a million nested subgraphs"
# One node, subgraph i + 1 the only child of subgraph i, each holding the node.
/usr/bin/python3 - "$work/deep.vkrb" <<'PY'
import struct, sys
depth = 1000000
out = [struct.pack('<IBBBBIII', 0x22794C1B, 1, 0, 0, 0, 1, 0, depth)]
out += [struct.pack('<6I', i, i - 1, 1, 0, 0, 0) for i in range(1, depth + 1)]
out += [struct.pack('<I', 0)] + [struct.pack('<I', i) + b'()' for i in range(depth + 1)]
open(sys.argv[1], 'wb').write(b''.join(out))
PY
out=$("$work/embed-build/embed" "$work/deep.vkrb" 2>"$work/err") || { cat "$work/err" >&2; fail "embed failed on the deep file"; }
[[ $(wc -l <<<"$out") -eq 1000001 ]] || fail "embed did not print every level of the deep file"
tail -n 1 <<<"$out" | grep -qF "[level 1000000] graph 1000000: 1 nodes, 0 edges" ||
  fail "unexpected last line of embed on the deep file: $(tail -n 1 <<<"$out")"

step "building the example with pkg-config"
export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
plugindir=$(pkg-config --variable=pluginsdir vekra)
[[ "$(cd "$plugindir" && pwd)" == "$prefix/$libdir/vekra/plugins" ]] ||
  fail "pkg-config pluginsdir is $plugindir"
# shellcheck disable=SC2046,SC2086
quiet "$cxx" -std=c++17 -Wall -Wextra -Werror $extra_flags -DEMBED_PLUGIN_DIR="\"$plugindir\"" \
  $(pkg-config --cflags vekra) -o "$work/embed-pc" "$source/examples/embed/embed.cpp" \
  $(pkg-config --libs vekra) -Wl,-rpath,"$prefix/$libdir"
check_embed "$work/embed-pc" "$sample"

step "vkr::defaultPluginDir() of the installed library"
cat >"$work/default-dir.cpp" <<'CPP'
#include <iostream>
#include <vekra/host/PluginFolders.h>
int main() { std::cout << vkr::defaultPluginDir() << "\n"; }
CPP
# shellcheck disable=SC2046,SC2086
quiet "$cxx" -std=c++17 $extra_flags $(pkg-config --cflags vekra) -o "$work/default-dir" \
  "$work/default-dir.cpp" $(pkg-config --libs vekra) -Wl,-rpath,"$prefix/$libdir"
dir=$("$work/default-dir") || fail "defaultPluginDir failed"
[[ "$dir" == "$prefix/$libdir/vekra/plugins" ]] || fail "defaultPluginDir() is '$dir'"

# The installed Python package: its module finds the installed core library
# and, through it, the installed plugins. A sanitized module needs the
# sanitizer runtimes loaded first into the uninstrumented interpreter.
python_env=()
if [[ "$extra_flags" == *address* ]]; then
  python_env=("LD_PRELOAD=$("$cxx" -print-file-name=libasan.so):$("$cxx" -print-file-name=libubsan.so)"
              "ASAN_OPTIONS=detect_leaks=0")
fi
check_python() {  # PREFIX
  (cd "$work" && env "${python_env[@]}" /usr/bin/python3 "$source/scripts/check-installed-python.py" \
    "$1/lib/python3/dist-packages" "$1/$libdir/vekra/plugins" "$sample") || fail "the installed Python package failed"
}
python_built=
if [[ -d "$build/python/vekra" ]]; then
  python_built=1
  step "the installed Python package: import vekra, load the sample"
  check_python "$prefix"
fi

step "moving the installation: the command still finds its library and module"
mv "$prefix" "$work/moved"
info=$("$work/moved/bin/vkrb" info "$sample") || fail "the moved vkrb failed"
grep -q "34 nodes" <<<"$info" || fail "unexpected output of the moved vkrb:"$'\n'"$info"
[[ -z "$python_built" ]] || check_python "$work/moved"

step "all checks passed"
