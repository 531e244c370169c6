// The editor-wide state: the saved mark of the return in memory and the
// request that leaves every nested editor at once.
#include "editor/editor_state.h"

EditorState g_editor = {0};
