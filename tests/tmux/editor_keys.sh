#!/usr/bin/env bash
# The editor's movement keys as a real (tmux) terminal sends them: Tab and
# Shift-Tab wrap within the page, the cursor keys reach their lines, PgDn,
# PgUp and Alt-digits change pages and stop at the last page, and F10
# leaves an untouched return without asking.
#
# usage: editor_keys.sh PROGRAM_DIR
set -u

program_dir=${1:?usage: editor_keys.sh PROGRAM_DIR}
source "$(dirname "${BASH_SOURCE[0]}")/session_lib.sh"

start_program 1
open_new_return

pages=$(screen_row 24 | sed -n 's/.*PG *[0-9]* of *\([0-9]*\).*/\1/p')
[[ -n "$pages" && "$pages" -ge 3 ]] || fail "a long form of at least 3 pages expected, got \"$pages\""

# Tab and Shift-Tab (ESC [ Z): forward and back on page 1; back from the
# first input line lands on the page's last one, and Tab from there comes
# round to the first again without turning the page.
first=$(cursor_settled) || fail "the cursor did not come to rest on page 1"
send Tab
second=$(wait_cursor_moved "$first") || fail "Tab did not move the cursor"
send BTab
wait_cursor_at "$first" || fail "Shift-Tab did not go back from $second to $first"
send BTab
last=$(wait_cursor_moved "$first") || fail "Shift-Tab on the first input line did not move"
(( ${last%% *} > ${first%% *} )) ||
  fail "Shift-Tab on the first input line went to $last, not to a later row of the page"
send Tab
wait_cursor_at "$first" || fail "Tab on the last input line did not wrap to $first"
screen_row 24 | grep -q -- "$(page_mark 1)" || fail "Tab on the last input line changed the page"

# The cursor keys, in whichever mode the program left the keypad.
send End
wait_cursor_at "$last" || fail "End did not go to the last input line $last"
send Home
wait_cursor_at "$first" || fail "Home did not go to the first input line $first"
send Down
below=$(wait_cursor_moved "$first") || fail "Down did not move the cursor"
(( ${below%% *} > ${first%% *} )) || fail "Down went to $below, not to a later row"
send Home Tab
wait_cursor_at "$second" || fail "Home and Tab did not reach $second"
send Up
wait_cursor_at "$first" || fail "Up did not go back from $second to $first"

# Page keys, each checked on the page indicator before the next is sent.
# Alt-0 and Alt-equals ask for pages 10 and 12, never beyond the last.
min() { (( $1 < $2 )) && echo "$1" || echo "$2"; }
steps=(
  "NPage 2"
  "M-3 3"
  "PPage 2"
  "M-1 1"
  "PPage $pages"
  "NPage 1"
  "M-0 $(min 10 "$pages")"
  "M-1 1"
  "M-= $(min 12 "$pages")"
)
for step in "${steps[@]}"; do
  read -r key page <<<"$step"
  send "$key"
  wait_for_row 24 "$(page_mark "$page")" ||
    fail "$key did not show page $page of $pages"
done

# F10 (ESC [ 2 1 ~) on a return nobody typed into leaves at once.
send F10
if ! wait_for_row ! 24 'PG '; then
  "${tmux_cmd[@]}" capture-pane -p -t zi93 | grep -q 'OK to quit' &&
    fail "leaving an untouched return asked to quit without saving"
  fail "F10 did not leave the editor"
fi
wait_for_row 25 'F0Return' || fail "no menu key bar after leaving the editor"

quit_program
echo "PASS: Tab, Shift-Tab, cursor keys, PgDn, PgUp, Alt-digits and F10 arrive in the editor"
exit 0
