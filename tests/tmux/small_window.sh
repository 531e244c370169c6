#!/usr/bin/env bash
# A pane of 80 x 24, the default size of tmux and of most terminal
# programs. The program asks the terminal to grow to 25 rows; tmux may
# ignore that, and then the notice names the size found and how to get a
# larger one. Once the pane has 25 rows the main menu is drawn, and the
# program still ends normally.
#
# usage: small_window.sh PROGRAM_DIR
set -u

program_dir=${1:?usage: small_window.sh PROGRAM_DIR}
source "$(dirname "${BASH_SOURCE[0]}")/session_lib.sh"

pane_rows=24 start_program

wait_for 'needs a terminal\|Setup' || fail "neither the size notice nor the main menu"
size=$("${tmux_cmd[@]}" display-message -p -t zi93 '#{pane_width}x#{pane_height}')
if [[ $size == 80x24 ]]; then
  notice=$("${tmux_cmd[@]}" capture-pane -p -t zi93 | tr '\n' ' ')
  grep -qF 'ZI93 needs a terminal of at least 80 x 25 characters; this one is 80 x 24.' \
    <<<"$notice" || fail "the notice does not name the size"
  grep -qF 'xterm -geometry 80x25' <<<"$notice" || fail "the notice gives no way to 25 rows"
  grep -qF 'tmux set status off' <<<"$notice" || fail "the notice gives no way in tmux"
  "${tmux_cmd[@]}" resize-window -t zi93 -x 80 -y 25 >/dev/null 2>&1
fi

wait_for 'Setup' || fail "no main menu once the pane has 25 rows"
wait_for_row 25 'F0Return' || fail "no key bar on row 25"
"${tmux_cmd[@]}" capture-pane -p -t zi93 | grep -q 'needs a terminal' &&
  fail "the size notice stayed over the main menu"
quit_program

echo "PASS: an 80 x 24 pane gets the notice with its size and hints, then the menu at 25 rows"
exit 0
