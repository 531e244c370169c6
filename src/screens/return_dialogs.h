// The screen side of saving and loading a return: the save dialog, the
// question over an existing file, the status texts and the messages for
// what the headless save and load in return_file.h report.
#pragma once

constexpr const char* kSavingStatus = "Saving tax return...";
constexpr const char* kLoadingStatus = "Loading tax return...";

// The save dialog and the save itself; 1 when the return was written, 0 when
// the user left the dialog.
int save_return();

// Steps of the save after the dialog: the question when the return's file
// exists in directory (a drive and directory, as typed), then the save
// under the return's name. 1 when the return was written, 0 after its
// message or when the user chose not to save.
int store_return(const char* directory);

// Reads the data directory's ".NY3" file of the return's name into the
// return in memory, which the caller has reset. 1 when it was read whole;
// 0 after its message, with the return in memory reset again.
int load_return();
