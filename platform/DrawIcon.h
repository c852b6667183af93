// The call that draws an icon; the program links the system's, the tests one that records each icon
// and where it went, since under Wine a minimised window has no client area to look at.
#pragma once

#include <windows.h>

// As DrawIcon.
BOOL AfxDrawIcon(HDC hDC, int x, int y, HICON hIcon);
