// The form catalogue: its load from NYFORMS.S93 and the ZI93.S93 header, the
// tables fixed in the program (data sizes, attachments, display order), and
// the active form with the shared data page that forms 4..18 take turns in.
#pragma once
#include <cstdint>

#include "store/forms.h"

// Forms 1..3 are the main forms: a return is one of them with its supporting
// forms, and their data stays in memory instead of the shared page.
constexpr bool is_main_form(int form) { return form >= 1 && form <= 3; }

constexpr const char* kCatalogFileName = "NYFORMS.S93";
constexpr const char* kDefinitionsFileName = "ZI93.S93";
constexpr int kDefinitionHeaderOffsets = 19;  // u32 LE each; the 19th is unused

// Sizes of the pools that hold the catalogue's texts for the whole run.
constexpr int kCodePoolSize = 500;
constexpr int kTitlePoolSize = 1000;
constexpr int kDescriptionPoolSize = 2500;

constexpr uint8_t kEndOfFormList = 255;

// Bytes of one copy's data, by form.
inline constexpr uint16_t kFormDataSizes[kFormCount] = {
    0,   1248, 1248, 1248, 332, 128, 152, 46,   512, 154,
    338, 356,  284,  272,  28,  54,  28,  1662, 2556};

// Where a supporting form is attached when it is created from a forms list
// rather than from its parent line. Ended by a row whose support form is
// kEndOfFormList.
struct AttachmentRow {
  uint8_t support_form;
  uint8_t parent_form;
  uint16_t parent_line;  // line index in the parent form's definition
};
extern const AttachmentRow kAttachments[];

// The order in which forms lists offer the catalogue's rows, ended by
// kEndOfFormList.
extern const uint8_t kFormDisplayOrder[];

struct DosFile;

// Opens a data file of the program in the current directory, else on B:;
// null when it is in neither place.
DosFile* open_program_file(const char* name, const char* mode);
// The same, leaving in path (kDosPathMax bytes) the place tried last.
DosFile* open_program_file_at(const char* name, const char* mode, char* path);

// The program data file that a load could not use, kept so that a fatal
// start-up error can say which file to put back: its name as the program
// opens it, and whether it was not there or was there but unreadable.
struct DataFileTrouble {
  char name[13];  // "" = none noted
  int damaged;    // 0 = not found; 1 = found, but it could not be read
};
extern DataFileTrouble g_data_file_trouble;

// Notes the trouble of the file at path under the file's own name. Of tries
// of one file in several places, a damaged copy is the one worth naming.
void note_data_file_trouble(const char* path, int damaged);
void clear_data_file_trouble();

// Reads both files into g_return.catalog. 1, or 0 when a file is found neither
// here nor on B: (the start-up then ends with MessageCode 0).
int load_form_catalog();

// Makes the form (0..18) active: points g_return.active at its tables,
// flags and data area, and brings a form 4..18 into the shared page. Returns the form,
// or -1 for a number outside 0..18 (nothing changes).
int select_form(int form);

// Makes the shared page hold the data of form 4..18, saving the holder's
// page to its home first.
void switch_data_page(int form);
