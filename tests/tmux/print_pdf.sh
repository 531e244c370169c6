#!/usr/bin/env bash
# Printing on the real (tmux) terminal to a PDF printer: F7 and 3 on a new
# long-form return with LPT1 mapped to a PDF folder print the whole return
# there as TAX.pdf, a valid PDF of its pages, and the editor comes back.
#
# usage: print_pdf.sh PROGRAM_DIR
set -u

program_dir=${1:?usage: print_pdf.sh PROGRAM_DIR}
source "$(dirname "${BASH_SOURCE[0]}")/session_lib.sh"

pdf_dir=$work_dir/printed
mkdir -p "$pdf_dir"
export ZI93_LPT1="pdf:$pdf_dir"

start_program 1
open_new_return

send F7
wait_for 'PRINT MENU' || fail "F7 did not show the print menu"
send 3
wait_for_row 25 '^F1 Help F2 Save' || fail "the editor did not come back after printing"
for _ in $(seq 1 50); do [[ -s $pdf_dir/TAX.pdf ]] && break; sleep 0.1; done
[[ -s $pdf_dir/TAX.pdf ]] || fail "no TAX.pdf in the PDF folder"
[[ $(head -c 5 "$pdf_dir/TAX.pdf") == "%PDF-" ]] || fail "TAX.pdf is not a PDF"
qpdf --check "$pdf_dir/TAX.pdf" >/dev/null 2>&1 || fail "qpdf does not accept TAX.pdf"
pages=$(pdfinfo "$pdf_dir/TAX.pdf" | awk '/^Pages:/ { print $2 }')
(( pages >= 3 )) || fail "TAX.pdf has $pages pages, not the return's"
pdftotext -q "$pdf_dir/TAX.pdf" - | grep -q 'Resident Income Tax Return' ||
  fail "the PDF's text is not the return's"

send F10
wait_for_row ! 24 'PG ' || fail "F10 did not leave the editor"
wait_for_row 25 'F0Return' || fail "no menu key bar after leaving the editor"
quit_program
echo "PASS: F7 printed the whole return to a PDF folder in the real terminal"
exit 0
