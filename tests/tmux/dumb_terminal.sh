#!/usr/bin/env bash
# A terminal that cannot move the cursor (TERM=dumb) could show only the key
# bar of each screen: the program says so on standard error and ends with
# status 8 instead of running blind.
#
# usage: dumb_terminal.sh PROGRAM_DIR
set -u

program_dir=${1:?usage: dumb_terminal.sh PROGRAM_DIR}
source "$(dirname "${BASH_SOURCE[0]}")/session_lib.sh"

program_env="TERM=dumb" start_program

wait_for '^EXIT=' || fail "the program did not end on a dumb terminal"
screen=$("${tmux_cmd[@]}" capture-pane -p -t zi93)
grep -q '^EXIT=8$' <<<"$screen" || fail "exit status was not 8"
grep -qF 'ZI93: cannot use the terminal (it cannot move the cursor; TERM=dumb).' <<<"$screen" ||
  fail "no message that the terminal cannot move the cursor"
grep -q 'F0Return\|F10' <<<"$screen" && fail "the key bar was drawn on the dumb terminal"

echo "PASS: a dumb terminal is refused with its reason and status 8"
exit 0
