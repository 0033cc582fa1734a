#!/usr/bin/env bash
# Fails when a binary or library the project builds could load code from a
# folder that depends on where it is run: every entry of each ELF file's
# RUNPATH and RPATH must be an absolute folder or start with $ORIGIN. An
# empty entry means the current folder, a relative one a folder below it.
#   scripts/check-runpath.sh BUILD_DIR
# Checks every ELF file of BUILD_DIR, then installs BUILD_DIR into a temporary
# prefix and checks every ELF file there. Prints each bad entry with its file.
set -euo pipefail

build=$(cd "${1:?usage: check-runpath.sh BUILD_DIR}" && pwd)
cmake=${CMAKE:-cmake}
work=$(mktemp -d "${TMPDIR:-/tmp}/vekra-runpath-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Prints "FILE: TAG entry 'ENTRY'" for each bad entry of the linked ELF files
# (those with a dynamic section: programs and shared objects) below a folder,
# and the count of files checked on the last line.
check_tree() {
  local dir=$1 checked=0 file dynamic tag paths entry
  while IFS= read -r -d '' file; do
    [[ $(head -c 4 "$file" | od -An -c | tr -d ' ') == '177ELF' ]] || continue
    dynamic=$(readelf -d "$file" 2>/dev/null) || continue
    grep -q '^Dynamic section' <<<"$dynamic" || continue
    checked=$((checked + 1))
    while read -r tag paths; do
      # One more ':' so that a trailing empty entry is read as one.
      IFS=: read -r -a entries <<<"$paths:"
      for entry in "${entries[@]}"; do
        case "$entry" in
          /* | '$ORIGIN' | '$ORIGIN/'*) ;;
          *) echo "$file: $tag entry '$entry'" ;;
        esac
      done
    done < <(sed -n 's/.*(\(RUNPATH\|RPATH\)).*: \[\(.*\)\]$/\1 \2/p' <<<"$dynamic")
  done < <(find "$dir" -type f -print0)
  echo "$checked"
}

bad=0
report() {  # WHAT OUTPUT
  local count
  count=$(tail -n 1 <<<"$2")
  if [[ $(wc -l <<<"$2") -gt 1 ]]; then
    head -n -1 <<<"$2" >&2
    bad=1
  fi
  [[ $count -gt 0 ]] || { echo "check-runpath: no ELF file in the $1" >&2; bad=1; }
  echo "check-runpath: $1: $count ELF files checked"
}

report "build tree $build" "$(check_tree "$build")"
"$cmake" --install "$build" --prefix "$work/prefix" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
report "installation of $build" "$(check_tree "$work/prefix")"
[[ $bad -eq 0 ]] && echo "check-runpath: no empty or relative RUNPATH/RPATH entry"
exit $bad
