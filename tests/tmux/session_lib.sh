# shellcheck shell=bash
# Shared by the editor tests under tmux: a private tmux server with one pane
# of 80 x 25 running a fresh copy of the program, and helpers that read the
# pane. Sourced, not run; the sourcing script sets program_dir first.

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

send() {
  "${tmux_cmd[@]}" send-keys -t zi93 "$@"
}

# Row 1 to 25 of the pane as text.
screen_row() {
  "${tmux_cmd[@]}" capture-pane -p -t zi93 2>/dev/null | sed -n "${1}p"
}

# The cursor as "row column", both counted from 1.
cursor_at() {
  "${tmux_cmd[@]}" display-message -p -t zi93 '#{cursor_y} #{cursor_x}' 2>/dev/null |
    awk '{ print $1 + 1, $2 + 1 }'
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

# The same for one row; with "!" first, until the row no longer matches.
wait_for_row() {
  local negate=0
  if [[ $1 == "!" ]]; then
    negate=1
    shift
  fi
  local row=$1 pattern=$2
  for _ in $(seq 1 100); do
    if screen_row "$row" | grep -q -- "$pattern"; then
      ((negate)) || return 0
    else
      ((negate)) && return 0
    fi
    sleep 0.1
  done
  return 1
}

# Polls until the cursor stands at the given "row column".
wait_cursor_at() {
  for _ in $(seq 1 100); do
    [[ $(cursor_at) == "$1" ]] && return 0
    sleep 0.1
  done
  return 1
}

# Polls until the cursor has left the given "row column" and stays on its
# new place for two readings; prints that place.
wait_cursor_moved() {
  local last="" now
  for _ in $(seq 1 100); do
    now=$(cursor_at)
    if [[ $now != "$1" && $now == "$last" ]]; then
      echo "$now"
      return 0
    fi
    last=$now
    sleep 0.1
  done
  return 1
}

# Polls until the cursor stands still for two readings; prints its place.
# The screen's text can show up a moment before the cursor is put back.
cursor_settled() {
  local last="" now
  for _ in $(seq 1 100); do
    now=$(cursor_at)
    if [[ $now == "$last" ]]; then
      echo "$now"
      return 0
    fi
    last=$now
    sleep 0.1
  done
  return 1
}

# Polls until the cursor is on another row than the given one.
wait_cursor_off_row() {
  local now
  for _ in $(seq 1 100); do
    now=$(cursor_at)
    [[ ${now%% *} != "$1" ]] && return 0
    sleep 0.1
  done
  return 1
}

# The page indicator of the editor on row 24, as drawn for page n.
page_mark() {
  printf 'PG %2d of' "$1"
}

# Starts the program with the given arguments in its own directory, in a
# UTF-8 locale; the shell around it reports its exit status and keeps the
# pane open to be read. pane_rows (default 25) is the pane's height;
# program_env (e.g. "TERM=dumb") is set for the program alone.
start_program() {
  local quoted_dir rows=${pane_rows:-25}
  quoted_dir=$(printf '%q' "$program_dir")
  "${tmux_cmd[@]}" new-session -d -s zi93 -x 80 -y "$rows" \
    "cd $quoted_dir && LC_ALL=C.UTF-8 ${program_env:-} ./zi93 $*; echo EXIT=\$?; sleep 30" ||
    fail "tmux could not start a session"
  socket_path=$("${tmux_cmd[@]}" display-message -p '#{socket_path}' 2>/dev/null)
  "${tmux_cmd[@]}" set-option -t zi93 window-size manual >/dev/null 2>&1
  "${tmux_cmd[@]}" resize-window -t zi93 -x 80 -y "$rows" >/dev/null 2>&1
}

# Opens a new long-form resident return from the return menu (the program
# was started with "1") and waits for its first page.
open_new_return() {
  wait_for 'IT-201' || fail "no return menu offering IT-201"
  send 1
  wait_for_row 1 'IT-201' || fail "no IT-201 title on row 1 of the editor"
  wait_for_row 24 "$(page_mark 1)" || fail "the editor did not open on page 1"
  wait_for_row 25 '^F1 Help F2 Save' || fail "no editor key bar on row 25"
}

# Ends the program from the main menu with q: status 0, and the terminal
# back on the normal screen.
quit_program() {
  send q
  wait_for '^EXIT=' || fail "the program did not end after q"
  "${tmux_cmd[@]}" capture-pane -p -t zi93 | grep -q '^EXIT=0$' || fail "exit status was not 0"
  [[ $("${tmux_cmd[@]}" display-message -p -t zi93 '#{alternate_on}') == 0 ]] ||
    fail "the terminal was left on the alternate screen"
}
