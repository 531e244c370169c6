// The routines of the forms whose calculations are not written yet. Each
// leaves the form's data as it stands, so a return holding such a form is
// computed without it; a routine moves out of this file into its form's own
// source as that form's calculation is written.
#include "calc/form_calcs.h"

