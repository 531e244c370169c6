/*
 * Holds the shared editor state, initially saved and with no leave request.
 */
#include "editor/editor_state.h"

EditorState g_editor = {1, 0};
