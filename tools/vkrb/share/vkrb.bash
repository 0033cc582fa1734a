# Bash completion of the vkrb command: its commands, each command's options,
# and file names by the extensions the command reads or writes.
_vkrb() {
  local cur prev words cword
  _init_completion 2>/dev/null || {
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    words=("${COMP_WORDS[@]}")
    cword=$COMP_CWORD
  }
  local commands="info dump convert draw plugins help"
  local global="--plugins --quiet --allow-writable-plugins --help --version"
  local command="" i
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      --plugins) ((i++)) ;;
      -*) ;;
      *) command=${words[i]}; break ;;
    esac
  done
  case $prev in
    --plugins) COMPREPLY=($(compgen -d -- "$cur")); return ;;
    --layout|--color|--size|--label|--max-labels) return ;;
  esac
  local options="" files="@(vkrb|json)"
  case $command in
    "") COMPREPLY=($(compgen -W "$commands $global" -- "$cur")); return ;;
    info) options="--json" ;;
    dump) options="--partial --pretty" ;;
    convert) options="" ;;
    draw) options="--layout --color --size --label --subgraphs --max-labels"; files="@(vkrb|json|svg)" ;;
    plugins) options="" ; files="" ;;
    help) COMPREPLY=($(compgen -W "$commands" -- "$cur")); return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options $global" -- "$cur"))
  elif [[ -n $files ]]; then
    COMPREPLY=($(compgen -f -X "!*.$files" -- "$cur") $(compgen -d -- "$cur"))
    compopt -o filenames 2>/dev/null
  fi
}
complete -F _vkrb vkrb
