#!/usr/bin/env bash
# The help viewer on a real (tmux) terminal: F1 and 1 on page 2 of a new
# long-form return draw the double-line box from row 2, column 22 to row
# 23, column 80 with the page's help, the up and down triangles and the
# position mark in its left side, and Esc gives the form back.
#
# usage: help_viewer.sh PROGRAM_DIR
set -u

program_dir=${1:?usage: help_viewer.sh PROGRAM_DIR}
source "$(dirname "${BASH_SOURCE[0]}")/session_lib.sh"

start_program 1
open_new_return

send M-2
wait_for_row 24 "$(page_mark 2)" || fail "Alt-2 did not show page 2"
send F1
wait_for 'Help for this form' || fail "F1 did not show the help menu"
send 1
wait_for 'PAGE 2: FILING STATUS AND OTHER INFORMATION' || fail "1 did not show the help of page 2"

# Columns are counted in characters of the UTF-8 pane: text of row $1 from
# column $2, $3 characters (default 1).
LC_ALL=C.UTF-8
cut_row() {
  local line
  line=$(screen_row "$1")
  echo "${line:$(($2 - 1)):${3:-1}}"
}
[[ $(cut_row 2 22) == "╔" && $(cut_row 2 80) == "╗" ]] || fail "no top corners at row 2, columns 22 and 80"
[[ $(cut_row 23 22) == "╚" && $(cut_row 23 80) == "╝" ]] || fail "no bottom corners at row 23"
[[ $(cut_row 3 22) == "▲" ]] || fail "no up triangle at row 3, column 22"
[[ $(cut_row 22 22) == "▼" ]] || fail "no down triangle at row 22, column 22"
mark_rows=$(for r in $(seq 4 21); do [[ $(cut_row "$r" 22) == "▓" ]] && echo "$r"; done)
[[ $(wc -w <<<"$mark_rows") == 1 ]] || fail "not one position mark in column 22 (rows: $mark_rows)"
[[ $(cut_row 3 24 43) == "PAGE 2: FILING STATUS AND OTHER INFORMATION" ]] ||
  fail "the page's help does not start at row 3, column 24"

# PgDn moves the page, and the mark follows it down.
send NPage
wait_for_row ! 3 'PAGE 2: FILING STATUS' || fail "PgDn did not move the page"
moved=$(for r in $(seq 4 21); do [[ $(cut_row "$r" 22) == "▓" ]] && echo "$r"; done)
(( moved > mark_rows )) || fail "the position mark did not move down ($mark_rows to $moved)"

send Escape
wait_for_row ! 2 '╔' || fail "Esc did not leave the viewer"
wait_for_row 25 '^F1 Help F2 Save' || fail "no editor key bar after the viewer"
wait_for 'Filing status (enter 1 to 5)' || fail "page 2 of the form did not come back"

send F10
wait_for_row ! 24 'PG ' || fail "F10 did not leave the editor"
wait_for_row 25 'F0Return' || fail "no menu key bar after leaving the editor"
quit_program
echo "PASS: the viewer's box, triangles and mark, and back to the form"
exit 0
