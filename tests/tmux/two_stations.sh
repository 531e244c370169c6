#!/usr/bin/env bash
# Two stations on one data folder, on a real (tmux) terminal: while the
# program holds a return loaded in its editor, zi93-ret set on the same
# file is refused with the program's message and changes nothing; once the
# program has ended, the same set goes through.
#
# usage: two_stations.sh PROGRAM_DIR
set -u

program_dir=${1:?usage: two_stations.sh PROGRAM_DIR}
ret="$(cd "$program_dir/.." && pwd)/zi93-ret"
source "$(dirname "${BASH_SOURCE[0]}")/session_lib.sh"

[[ -x "$ret" ]] || fail "no zi93-ret at $ret"
"$ret" new "$program_dir" "$program_dir/HELD.NY3" 1 || fail "zi93-ret could not make the return"
"$ret" set "$program_dir" "$program_dir/HELD.NY3" taxpayer_first_name=JOHN ||
  fail "zi93-ret could not fill in the return"
before=$(sha256sum <"$program_dir/HELD.NY3")

start_program 1
wait_for 'IT-201' || fail "no return menu"
send 2
wait_for 'LOAD A TAX RETURN' || fail "2 did not list the saved returns"
wait_for 'HELD' || fail "the saved return is not listed"
send Enter
wait_for_row 1 '\[HELD    \]' || fail "the return did not load into the editor"
wait_for 'JOHN' || fail "the loaded return's name is not on the form"

err=$("$ret" set "$program_dir" "$program_dir/HELD.NY3" taxpayer_first_name=MARY 2>&1 >/dev/null)
status=$?
[[ $status == 1 ]] || fail "zi93-ret set on the held return ended with $status, not 1"
[[ $err == *"Return in use at another station"* ]] || fail "zi93-ret set said: $err"
[[ $(sha256sum <"$program_dir/HELD.NY3") == "$before" ]] || fail "the held return was changed"
"$ret" show "$program_dir" "$program_dir/HELD.NY3" | grep -q 'taxpayer_first_name A "JOHN"' ||
  fail "zi93-ret show could not read the held return"

# Leaving the editor keeps the return in memory, and held; ending the
# program lets it go.
send F10
wait_for 'MAIN MENU' || fail "F10 did not leave the unchanged return"
"$ret" set "$program_dir" "$program_dir/HELD.NY3" taxpayer_first_name=MARY 2>/dev/null &&
  fail "zi93-ret set changed the return still in the program's memory"
quit_program
"$ret" set "$program_dir" "$program_dir/HELD.NY3" taxpayer_first_name=MARY ||
  fail "zi93-ret set was refused after the program ended"

echo "PASS: a return held in the editor is refused to zi93-ret set, and free once the program ends"
exit 0
