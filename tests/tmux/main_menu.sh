#!/usr/bin/env bash
# The real program on a real (tmux) terminal of 80 x 25: the main menu is
# drawn with box glyphs and colours, "q" ends the program with status 0 and
# the closing line stays readable on the normal screen afterwards.
#
# usage: main_menu.sh PROGRAM_DIR
set -u

program_dir=${1:?usage: main_menu.sh PROGRAM_DIR}
source "$(dirname "${BASH_SOURCE[0]}")/session_lib.sh"

start_program

wait_for '[═║]' || fail "no double-line box on screen"
wait_for 'Return' || fail "no function-key bar with \"Return\""

size=$("${tmux_cmd[@]}" display-message -p -t zi93 '#{pane_width}x#{pane_height}')
[[ "$size" == "80x25" ]] || fail "pane is $size, not 80x25"

"${tmux_cmd[@]}" capture-pane -p -e -t zi93 | grep -q $'\e\\[[0-9;]*m' ||
  fail "the screen shows no colour attributes"

send q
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
