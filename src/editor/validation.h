// The checks of an entered value that its line's label asks for (who a
// value belongs to, dates, identification numbers, choices, capitals), and
// the texts that a copy's own values give it: the label shown in the copy
// lists and the heading of a supporting statement.
#pragma once

// Where the statement form keeps its heading, total and label; its rows,
// each a description line and its amount line, follow from line 3 on.
constexpr int kStatementHeadingLine = 0;
constexpr int kStatementTotalLine = 1;
constexpr int kStatementDescriptionLine = 2;
constexpr int kStatementFirstRowLine = 3;
constexpr int kStatementRows = 45;

constexpr int kCopyLabelWidth = 20;

// The tax year as the date checks compare it.
constexpr int kTaxYear = 93;

// Checks the value of the line of the form's resident copy, normalising it
// in place where its code says so. 1 = accepted; 0 = refused, after the
// refusal's message.
int validate_line(int form, int line);

// Gives the copy the label its own values call for (the city forms and the
// statement form); other forms keep theirs.
void set_copy_label(int form, int copy_index);

// Writes the statement's heading (the supported form's title, " Line " and
// the parent line's number) into its heading line.
void set_statement_heading(int form, int copy_index);
