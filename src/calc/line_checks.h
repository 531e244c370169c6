// The checks of an entered value that its line's label asks for (who a
// value belongs to, dates, identification numbers, choices, capitals), and
// the texts that a copy's own values give it: the label shown in the copy
// lists and the heading of a supporting statement.
#pragma once

#include "store/message_codes.h"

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
// in place where its code says so. 0 when accepted; otherwise the refusal:
// kMsgInvalidValue, kMsgNotJoint (a spouse's choice on a return not filed
// jointly), kMsgBadDate, kMsgDate93 or kMsgDate94.
MessageCode check_line(int form, int line);

// Gives the copy the label its own values call for (the city forms and the
// statement form); other forms keep theirs. 0, or the store's trouble
// (taken from g_return.work_file.trouble) when the copy could not be selected.
MessageCode set_copy_label(int form, int copy_index);

// Writes the statement's heading (the supported form's title, " Line " and
// the parent line's number) into its heading line. 0, or the store's
// trouble as set_copy_label gives it.
MessageCode set_statement_heading(int form, int copy_index);
