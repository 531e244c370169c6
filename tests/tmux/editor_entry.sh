#!/usr/bin/env bash
# Typing into the editor from a real (tmux) terminal: digits land in the
# field, Enter moves on, and a lone Esc is the Esc key once the escape delay
# has passed (not the start of an Alt key that waits for the next byte), so
# leaving the changed return asks "OK to quit without saving tax return?".
#
# usage: editor_entry.sh PROGRAM_DIR
set -u

program_dir=${1:?usage: editor_entry.sh PROGRAM_DIR}
source "$(dirname "${BASH_SOURCE[0]}")/session_lib.sh"

start_program 1
open_new_return

# Page 3 opens on an amount line; the value shows on the cursor's row.
send M-3
wait_for_row 24 "$(page_mark 3)" || fail "Alt-3 did not show page 3"
start=$(cursor_settled) || fail "the cursor did not come to rest on page 3"
row=${start%% *}
send -l 12345
send Enter
wait_cursor_off_row "$row" || fail "Enter did not move on from the typed line"
screen_row "$row" | grep -q '12345' || fail "the typed 12345 is not on row $row"
screen_row 24 | grep -q -- "$(page_mark 3)" || fail "Enter on the first line changed the page"

# Nothing follows the Esc: the question must come up on its own.
send Escape
wait_for 'OK to quit without saving tax return?' ||
  fail "a lone Esc did not leave the changed return"
send y
wait_for_row ! 24 'PG ' || fail "answering y did not leave the editor"
wait_for_row 25 'F0Return' || fail "no menu key bar after leaving the editor"

quit_program
echo "PASS: typed value shown, lone Esc leaves and the question is answered"
exit 0
