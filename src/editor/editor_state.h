// Editor-wide state shared with the field editor and the menus: whether the
// return in memory has unsaved changes, and the request to leave every nested
// editor at once.
#pragma once
#include <cstdint>

struct EditorState {
  uint8_t return_saved;   // 1 = no unsaved changes
  uint8_t leave_request;  // unwinds the stack of nested editors
};
extern EditorState g_editor;
