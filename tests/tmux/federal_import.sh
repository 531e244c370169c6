#!/usr/bin/env bash
# On a real (tmux) terminal: F3 in the editor lists the federal returns,
# Enter takes the chosen one over into the return on screen, and Alt-F opens
# the file maintenance menu over it, whose copy dialog Esc leaves and whose
# Q goes back to the editor.
#
# usage: federal_import.sh PROGRAM_DIR
set -u

program_dir=${1:?usage: federal_import.sh PROGRAM_DIR}
writer="$(cd "$program_dir/.." && pwd)/zi93-r93"
source "$(dirname "${BASH_SOURCE[0]}")/session_lib.sh"

[[ -x "$writer" ]] || fail "no zi93-r93 at $writer"
"$writer" "$program_dir/SMITH.R93" <<'TEXT' || fail "zi93-r93 could not write the federal file"
header "JOHN SMITH 1993"
form 1
text 0 "JOHN Q" width 15
text 1 "SMITH" width 20
amount 103 45000.00
form 43
char 0 "1"
text 38 "NY"
amount 40 45000.00
amount 41 2100.50
end
TEXT

start_program 1
open_new_return

send F3
wait_for 'IMPORT A FEDERAL RETURN' || fail "F3 did not show the federal returns"
wait_for 'JOHN SMITH 1993' || fail "the federal return's description is not listed"
send Enter
wait_for_row 1 '\[SMITH   \]' || fail "the return did not take the federal file's name"
wait_for 'JOHN Q' || fail "the federal first name did not reach the form"
wait_for_row 25 '^F1 Help F2 Save' || fail "no editor key bar after the import"

send M-f
wait_for 'FILE MAINTENANCE' || fail "Alt-F did not open file maintenance"
wait_for_row 25 'Return' || fail "no Return on the key bar of file maintenance"
send 1
wait_for 'COPY OR MOVE TAX RETURNS' || fail "1 did not open the copy dialog"
send Escape
wait_for 'Move returns to another drive' || fail "Esc did not go back to the menu"
send q
wait_for_row 25 '^F1 Help F2 Save' || fail "Q did not go back to the editor"
wait_for 'JOHN Q' || fail "the form is not shown again after file maintenance"

echo "PASS: F3 imported a federal return, file maintenance opened and closed over the editor"
exit 0
