#!/usr/bin/env bash
# The generated bash completion of vkrb in a bare bash (no completion package,
# no startup files): each case types a command line and checks what is offered.
#   completion-test.sh COMPLETION_SCRIPT
set -uo pipefail
script=${1:?usage: completion-test.sh COMPLETION_SCRIPT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch karate.graphml "two words.gml" edges.TXT notes.md picture.png
mkdir plugins-dir

# offers WORDS... : the completions of the words (the last one is completed, "" for a new word).
offers() {
  env -i PATH="$PATH" bash --norc --noprofile -c '
    source "$0" || exit 3
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _vkrb
    printf "%s\n" "${COMPREPLY[@]}" | sort' "$script" "$@"
}

failed=0 passed=0
check() {  # check NAME EXPECTED-LINES... -- WORDS...
  local name=$1; shift
  local expected=()
  while [[ $1 != -- ]]; do expected+=("$1"); shift; done
  shift
  local got want
  got=$(offers "$@")
  want=$(printf "%s\n" "${expected[@]}" | sort)
  if [[ "$got" == "$want" ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED %s: offered\n%s\nexpected\n%s\n' "$name" "$got" "$want"
  fi
}
contains() {  # contains NAME WORD -- WORDS...
  local name=$1 word=$2; shift 3
  if offers "$@" | grep -qxF -- "$word"; then passed=$((passed + 1)); else
    failed=$((failed + 1)); printf 'FAILED %s: %s not offered\n' "$name" "$word"; fi
}

check "info offers the graph files of every format and folders" \
  karate.graphml "two words.gml" edges.TXT plugins-dir -- vkrb info ""
check "a prefix narrows them" karate.graphml -- vkrb info ka
check "--plugins takes a folder" plugins-dir -- vkrb --plugins ""
check "draw --c offers its options" --cmap --color -- vkrb draw --c
contains "draw's colour maps" viridis -- vkrb draw --cmap ""
contains "convert --from offers the formats" graphml -- vkrb convert --from ""
contains "help offers the commands" convert -- vkrb help ""
contains "global options after a command" --quiet -- vkrb info --q
check "an option's value is skipped when counting operands" karate.graphml -- vkrb --max-memory 1G info k

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
