#!/usr/bin/env bash
# The real program on a real (tmux) terminal of 80 x 25: the main menu is
# drawn with box glyphs and colours, "q" ends the program with status 0 and
# the closing line stays readable on the normal screen afterwards.
#
# usage: main_menu.sh PROGRAM_DIR
set -u

program_dir=${1:?usage: main_menu.sh PROGRAM_DIR}
program="$program_dir/zi93"
if [[ ! -x "$program" ]]; then
  echo "FAIL: no program at $program" >&2
  exit 2
fi

# Run from a fresh copy, so the settings file and work file the program
# writes never land in the build tree.
work_dir=$(mktemp -d /tmp/zi93tmuxXXXXXX)
find "$program_dir" -maxdepth 1 -type f ! -name ZI93.OPT ! -name "TEMP!*" -exec cp {} "$work_dir"/ \;
program_dir=$work_dir

socket="zi93test$$"
tmux_cmd=(tmux -L "$socket" -f /dev/null)
socket_path=""
cleanup() {
  "${tmux_cmd[@]}" kill-server >/dev/null 2>&1
  [[ -n "$socket_path" ]] && rm -f "$socket_path"
  rm -rf "$work_dir"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- last screen ---" >&2
  "${tmux_cmd[@]}" capture-pane -p -t zi93 >&2 2>/dev/null
  exit 1
}

# Polls the pane for up to about ten seconds until grep finds the pattern.
wait_for() {
  local pattern=$1
  for _ in $(seq 1 100); do
    if "${tmux_cmd[@]}" capture-pane -p -t zi93 2>/dev/null | grep -q -- "$pattern"; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# The program runs in its own directory, in a UTF-8 locale, and the shell
# around it reports its exit status and keeps the pane open to be read.
quoted_dir=$(printf '%q' "$program_dir")
"${tmux_cmd[@]}" new-session -d -s zi93 -x 80 -y 25 \
  "cd $quoted_dir && LC_ALL=C.UTF-8 ./zi93; echo EXIT=\$?; sleep 30" ||
  fail "tmux could not start a session"
socket_path=$("${tmux_cmd[@]}" display-message -p '#{socket_path}' 2>/dev/null)
"${tmux_cmd[@]}" set-option -t zi93 window-size manual >/dev/null 2>&1
"${tmux_cmd[@]}" resize-window -t zi93 -x 80 -y 25 >/dev/null 2>&1

wait_for '[═║]' || fail "no double-line box on screen"
wait_for 'Return' || fail "no function-key bar with \"Return\""

size=$("${tmux_cmd[@]}" display-message -p -t zi93 '#{pane_width}x#{pane_height}')
[[ "$size" == "80x25" ]] || fail "pane is $size, not 80x25"

"${tmux_cmd[@]}" capture-pane -p -e -t zi93 | grep -q $'\e\\[[0-9;]*m' ||
  fail "the screen shows no colour attributes"

"${tmux_cmd[@]}" send-keys -t zi93 q
wait_for '^EXIT=' || fail "the program did not end after q"

screen=$("${tmux_cmd[@]}" capture-pane -p -t zi93)
grep -q '^EXIT=0$' <<<"$screen" || fail "exit status was not 0"
closing=$(grep -n 'THANK YOU for using Quillex' <<<"$screen") ||
  fail "the closing line is not on the screen after the program ended"
line=${closing%%:*}
text=${closing#*:}
prefix=${text%%THANK*}
[[ "$line" == 10 && ${#prefix} == 26 ]] ||
  fail "closing line at row $line, column $(( ${#prefix} + 1 )); expected row 10, column 27"

[[ $("${tmux_cmd[@]}" display-message -p -t zi93 '#{alternate_on}') == 0 ]] ||
  fail "the terminal was left on the alternate screen"

echo "PASS: main menu drawn, program ended, closing line readable"
exit 0
