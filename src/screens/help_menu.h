// The help menu of the form editor (F1): the help of the form on screen,
// the review and the general topics.
#pragma once

// Shows the help menu over the editor's current page (1-based) and runs
// the one choice made there.
void help_menu(int page);
