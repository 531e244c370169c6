// The screens file of the help menu and of the review's viewer, and the
// help menu's page in it.
#pragma once

constexpr const char* kHelpScreensFile = "NYSCRN3.S93";
constexpr int kHelpMenuPage = 10;  // of NYSCRN3.S93

