// The screen side of saving and loading a return: the save dialog, the
// question over an existing file, the status texts and the messages for
// what the headless save and load in return_file.h report.
#pragma once
#include "store/message_codes.h"

constexpr const char* kSavingStatus = "Saving tax return...";
constexpr const char* kLoadingStatus = "Loading tax return...";

// The save dialog and the save itself: 0 when the return was written,
// kMsgLeftByUser when the user left the dialog (a failed save shows its
// message and the dialog stays).
MessageCode save_return();

// Steps of the save after the dialog: the question when the return's file
// exists in directory (a drive and directory, as typed), then the save
// under the return's name. 0 when the return was written; the message it
// showed (kMsgReturnInUse, or one of find_saved_return's or
// save_return_to's); kMsgLeftByUser when the user chose not to save.
MessageCode store_return(const char* directory);

// Reads the data directory's ".NY3" file of the return's name into the
// return in memory, which the caller has reset. 0 when it was read whole;
// otherwise load_return_from's message, shown, with the return in memory
// reset again.
MessageCode load_return();
