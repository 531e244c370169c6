// The form editor: one page of one copy of a form on screen, movement over
// its input lines and pages, and the keys that reach everything else of an
// open return. It calls itself for supporting copies, so nested editors form
// a stack over the main form; g_editor.leave_request unwinds that stack.
#pragma once

// The quit question of the main form when the return has unsaved changes.
constexpr const char* kQuitQuestion = "OK to quit without saving tax return?";

// Pages of the menu screens that the editor draws itself.
constexpr int kEditorMenuPage = 16;   // NYSCRN1.S93
constexpr int kTaxSummaryPage = 9;    // NYSCRN3.S93

// Edits the copy at that CopyTable index until the user leaves it, a leave
// request passes through, or the copy is deleted or moved from its index.
void edit_form_copy(int copy_index);

// Checks the value just typed into the line of the form's resident copy
// (check_line), showing the refusal: 1 accepted, 0 refused.
int validate_line(int form, int line);
