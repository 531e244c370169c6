// The pop-up calculator over the form editor: a running result and a memory
// in cents, and the result stored into the current line on request.
#pragma once
#include "money/money.h"

constexpr int kCalculatorPage = 7;  // NYSCRN1.S93
constexpr Amount kCalculatorHighest = 99999999;  // cents
constexpr Amount kCalculatorLowest = -9999999;
constexpr int kCalculatorEntryWidth = 10;

// Runs the calculator on a line of the resident form definition: 1 with the
// value to save in *result (F9), 0 when the user left without saving.
int run_calculator(int line, Amount* result);

// The calculator on a line of the form; a saved result goes into an amount
// line in cents and into a number line in whole units. A line with a
// supporting copy attached (and no override) keeps its value:
// kMsgEntryNotPermitted.
void calculator_on_line(int form, int line);

// One step: the entry read as dollars, combined with *result by the
// operator ('+', '-', '*', '/'). A value beyond the limits shows
// kMsgCalculatorLimit and leaves *result as it was; the entry is blanked either
// way. Division by zero leaves *result unchanged.
void apply_operator(char op, char* entry, Amount* result);
