// Editor-wide state shared with the menus: the request to leave every nested
// editor at once.
#pragma once
#include <cstdint>

struct EditorState {
  uint8_t leave_request;  // unwinds the stack of nested editors
};
extern EditorState g_editor;
