// The attached statements: the rows of the supporting statement copies
// (form 17) printed as plain-text pages headed "(1993)  Other Supporting
// Detail", composed in the print engine's line buffer on any printer kind.
#pragma once

// The page line counter's value before the job's first statement page.
constexpr int kNoStatementPage = 99;

// Every selected statement copy not yet printed in this pass.
void print_statements();
// One statement block.
void print_statement_copy(int copy);
// The heading of a statement page (after a paper change, except on the
// job's first statement page).
void statement_page_heading();
// A form feed, then the optional pause for a paper change.
void change_paper();

// The description and amount lines of statement row pair p (0..44); 0 when
// the form has no such pair.
int statement_row_lines(int pair, int* description, int* amount);
