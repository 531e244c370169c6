// The tax summary's figures: the main form's totals, in the order of the
// summary's fields, as the editor's summary screen shows them.
#pragma once

#include "money/money.h"

constexpr int kTaxSummaryFigures = 13;

// The figures of the summary from the main form's lines of the return in
// memory (the main form's copy resident), in field order; all 0 when the
// main form is none of the three.
void tax_summary_figures(Amount figures[kTaxSummaryFigures]);
