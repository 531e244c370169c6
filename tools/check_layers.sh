#!/usr/bin/env bash
# Checks the order of the layers: every file of src/ includes, directly or
# through the headers it includes, only headers of its own rank or below.
# Prints each offending chain and fails; prints nothing and succeeds when
# the order holds.
#
#   tools/check_layers.sh [source directory]   (default: this tree's src)
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}

# The rank of each folder of src/. A file may include headers of its own
# rank and below. Settings sit above the amounts and the store because the
# options file holds what those read. Screens and editor share a rank: the
# editor opens the dialogs, and the dialogs use the editor's list of copies.
# A file directly in src/ (the program's main) ranks with app. A folder
# missing here fails the check, so every new folder is given its place.
declare -A rank=([platform]=0 [money]=1 [store]=2 [settings]=3 [calc]=4 [files]=5 [federal]=6 [print]=6
                 [help]=7 [engine]=8 [ui]=9 [screens]=10 [editor]=10 [app]=11)
top_rank=11

# Sets tidied to the path with its "." and ".." steps and doubled slashes
# taken out: "calc/../ui//screen.h" is "ui/screen.h".
tidy_path() {
  local IFS=/ part
  local -a kept=()
  for part in $1; do
    case $part in
      '' | .) ;;
      ..) [ ${#kept[@]} -gt 0 ] && unset 'kept[${#kept[@]}-1]' ;;
      *) kept+=("$part") ;;
    esac
  done
  tidied="${kept[*]}"
}

# Sets ranked to the rank of a path from the top of the tree, or to "" when
# its first part is no ranked folder: a header without a folder, such as a
# generated one or the system's, or a system header like <sys/stat.h>.
rank_of() {
  ranked=
  [[ $1 == */* ]] && ranked=${rank[${1%%/*}]:-}
  return 0
}

# Sets ranked to the rank of a file of the tree: its folder's, or top_rank
# for a file directly in src/; "" when its folder has none.
rank_of_file() {
  ranked=$top_rank
  [[ $1 == */* ]] && ranked=${rank[${1%%/*}]:-}
  return 0
}

# The includes of a file as paths from the top of the tree. A quoted name is
# looked for beside the file first, as the compiler does; an angle-bracket
# name, and a quoted one not found there, from the top, where -I points.
includes_of() {
  local file=$1 folder=. kind name tidied
  [[ $file == */* ]] && folder=${file%/*}
  while read -r kind name; do
    if [ "$kind" = q ] && [ -f "$src/$folder/$name" ]; then
      tidy_path "$folder/$name"
    else
      tidy_path "$name"
    fi
    printf '%s\n' "$tidied"
  done < <(sed -n -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/q \1/p' \
                  -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/a \1/p' "$src/$file")
}

# Prints "file: includes a -> b -> header (rank N above rank M)" for every
# header of the tree above the file's rank that the file reaches; each
# header is followed once per file checked. Headers not in the tree (the
# generated ones, the system's) pass.
check_file() {
  local start=$1 ranked
  rank_of_file "$start"
  local own=$ranked
  local -A seen=()
  local -a queue=("$start")
  local -A via=()
  seen[$start]=1
  local found=0
  while [ ${#queue[@]} -gt 0 ]; do
    local current=${queue[0]}
    queue=("${queue[@]:1}")
    local name
    while IFS= read -r name; do
      [ -n "${seen[$name]:-}" ] && continue
      seen[$name]=1
      via[$name]=$current
      rank_of "$name"
      if [ -n "$ranked" ] && [ "$ranked" -gt "$own" ]; then
        local chain=$name step=$current
        while [ "$step" != "$start" ]; do
          chain="$step -> $chain"
          step=${via[$step]}
        done
        printf '%s: includes %s (rank %s above rank %s)\n' "$start" "$chain" "$ranked" "$own"
        found=1
      fi
      # Headers outside the tree include nothing of it.
      [ -f "$src/$name" ] && queue+=("$name")
    done < <(includes_of "$current")
  done
  return $found
}

status=0
while IFS= read -r path; do
  name=${path#"$src"/}
  rank_of_file "$name"
  if [ -z "$ranked" ]; then
    printf '%s: folder %s has no rank\n' "$name" "${name%%/*}"
    status=1
    continue
  fi
  check_file "$name" || status=1
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
if [ $status -ne 0 ]; then
  echo "check_layers: a file reaches a layer above its own" >&2
fi
exit $status
