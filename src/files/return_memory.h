// The return in memory as a whole: making the work file ready for a new or
// loaded return, emptying the return, and setting up an empty one on its
// main form. Nothing here draws or asks; failures come back as message
// codes for the caller to show.
#pragma once

#include "store/message_codes.h"

// Makes the work file ready before a return is begun ('1') or loaded ('2'):
// the old one is closed and deleted, the return in memory dropped with it,
// and, when the work file lives on the disk (work-file mode 2), a fresh one
// is created and the temp drive's free space checked. 0 when ready;
// kMsgInvalidTempDrive when the file cannot be created, kMsgTempDriveNotReady
// when the drive reported a device error meanwhile, kMsgNoTempSpace when the
// drive has less room than the purpose needs.
MessageCode prepare_work_file(char purpose);

// Empties the return in memory: no copies, no results, no federal data, a
// blank name and description, nothing unsaved; its file no longer held.
void reset_return();

// The empty return on the main form, as far as the editor's entry: copy 0
// set up, nothing edited yet. The caller has reset the return.
void begin_new_return(int main_form);

// Once its work file or its copy bookkeeping is discarded, the return in
// memory is no longer whole; it is dropped so that "resume" cannot reach it.
void drop_return_in_memory();
