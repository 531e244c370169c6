// The print questions of the screen: a job's progress drawn in the work
// area, its pauses and the printer check asked on the keyboard, and its
// messages shown on row 24.
#pragma once
#include "print/print_questions.h"

const PrintQuestions& screen_print_questions();
