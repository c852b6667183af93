// The system's icon drawing, kept apart so that tests can link a recording one in its place.
#include "platform/DrawIcon.h"

BOOL AfxDrawIcon(HDC hDC, int x, int y, HICON hIcon) { return ::DrawIcon(hDC, x, y, hIcon); }
