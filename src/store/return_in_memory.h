// The return in memory: every record the return being worked on is held in
// while the program runs, gathered in one record, g_return. It holds the
// form catalogue with each form's copy counts and definition places, the
// active-form references, the data pages and line flags, the work file
// that holds the copies not resident, the copy table, the working
// definition tables of the menu form and of the form last loaded, the result
// cells and the federal transfer area.
//
// Who fills it and who clears it:
// - start_engine reads the catalogue into it (load_form_catalog), sets up
//   the form memory and loads the menu form; the work file's directory and
//   mode come from the settings.
// - prepare_work_file drops the return held in it along with the old work
//   file; reset_return empties it: no copies, no results, no federal data.
//   What survives a reset belongs to the forms and not to one return: the
//   catalogue's texts, sizes and definition places, the definition tables
//   and their cache, the work file's place and mode. The data pages keep
//   their bytes until the next return is set up over them.
// - begin_new_return sets up the empty return on its main form; loading a
//   saved return (load_return_from) fills the copies, pages and result cells
//   from the file; the editor, the calculations and the federal import change
//   it as the user works.
// It lives for the whole run: one return at a time, no second instance. The
// types of its parts stay in their own headers (store/forms.h,
// store/result_cells.h, store/transfer_area.h) with the operations on them.
#pragma once

#include "store/forms.h"
#include "store/result_cells.h"
#include "store/transfer_area.h"

struct ReturnInMemory {
  FormEntry catalog[kFormCount];     // the form catalogue, one row per form 0..18
  ActiveForm active;                 // the active-form references, set by select_form
  FormStore store;                   // the data pages and line flags of forms 1..18
  WorkFile work_file;                // the temporary file of the copies not resident
  CopyTable copies;                  // every copy of the return and how it is attached
  DefinitionTables menu_tables;      // the working definition of the menu form (form 0)
  DefinitionTables form_tables;      // the working definition of the form last loaded
  ResultCells results;               // what one form's calculation hands to another
  FederalTransferArea federal_area;  // the import totals kept between transfers
};
extern ReturnInMemory g_return;
