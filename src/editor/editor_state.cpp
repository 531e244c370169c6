#include "editor/editor_state.h"

EditorState g_editor = {0};
