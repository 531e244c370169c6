// The print menu (screen 2 of the printer screens file NYSCRN2.S93): the
// printer and the print modes in use, the printer setup and print options,
// and the choice of what the next job prints.
#pragma once

#include "platform/keys.h"

// F2 when a job was chosen (the print choice is set), F10 when the menu was
// left without one. The menu form is NYSCRN1.S93's again afterwards.
KeyCode print_menu();
