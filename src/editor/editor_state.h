// Editor-wide state shared with the field editor and the menus: the request
// to leave every nested editor at once. (Whether the return has unsaved
// changes is the return's own: g_return_id.saved.)
#pragma once
#include <cstdint>

struct EditorState {
  uint8_t leave_request;  // unwinds the stack of nested editors
};
extern EditorState g_editor;
