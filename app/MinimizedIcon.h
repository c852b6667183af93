// Where the icon goes in the client area of the minimised main dialog.
#pragma once

#include <windows.h>

// Signed arithmetic that truncates toward zero: a client area 0 wide gives x = -15 for a 32-pixel icon.
POINT MinimizedIconOrigin(const RECT& client, int iconWidth, int iconHeight);
