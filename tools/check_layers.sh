#!/usr/bin/env bash
# Checks that the layers below the screen reach only downwards: nothing in
# the store, the calculations, the amounts, the federal data or the format
# part of the return files includes a header of the screens (ui, editor,
# app), directly or through the headers it includes. Prints each offending
# chain and fails; prints nothing and succeeds when the layers are clean.
#
#   tools/check_layers.sh [source directory]   (default: this tree's src)
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}

# Every file of these folders is checked.
lower_folders=(store calc money federal)

# In src/files the dialogs that ask for names and the screens that show
# lists are named *_dialogs.* and *_screen.*; every other file there is the
# headless part (the return file format, safe save, directory reading) and
# is checked.
files_format_part=()
while IFS= read -r path; do
  files_format_part+=("${path#"$src"/}")
done < <(find "$src/files" -type f \( -name '*.h' -o -name '*.cpp' \) \
           ! -name '*_dialogs.*' ! -name '*_screen.*' 2>/dev/null | sort)

screen_pattern='^(ui|editor|app)/'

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

# Prints "file: a -> b -> screen header" for every screen header the file
# reaches; each header is followed once per file checked.
check_file() {
  local start=$1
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
      if [[ $name =~ $screen_pattern ]]; then
        local chain=$name step=$current
        while [ "$step" != "$start" ]; do
          chain="$step -> $chain"
          step=${via[$step]}
        done
        printf '%s: includes %s\n' "$start" "$chain"
        found=1
      elif [ -f "$src/$name" ]; then
        # Headers outside the tree (generated ones) include nothing of it.
        queue+=("$name")
      fi
    done < <(includes_of "$current")
  done
  return $found
}

status=0
checked=()
for folder in "${lower_folders[@]}"; do
  [ -d "$src/$folder" ] || continue
  while IFS= read -r path; do
    checked+=("${path#"$src"/}")
  done < <(find "$src/$folder" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
done
for name in "${files_format_part[@]}"; do
  [ -f "$src/$name" ] && checked+=("$name")
done

for name in "${checked[@]}"; do
  check_file "$name" || status=1
done
if [ $status -ne 0 ]; then
  echo "check_layers: a lower layer reaches the screens (ui, editor, app)" >&2
fi
exit $status
