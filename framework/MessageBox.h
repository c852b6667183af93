// Message boxes of the application: owner, caption and icon are chosen here, callers give text and type.
#pragma once

#include <windows.h>

// Owned by the main window, captioned with the application's name; with no icon named, a yes/no
// box shows the question icon and any other box the exclamation icon. There is no help file, so
// the help context is not used.
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);

// Tells the user that an operation stopped because the exception being handled reached a boundary,
// whatever was thrown; the program goes on. Only to be called inside a catch block.
void AfxReportCurrentException();
