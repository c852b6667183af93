// The call that puts a message box on screen; the program links the system's, the tests a stand-in
// that records every box and answers from a script.
#pragma once

#include <windows.h>

// As MessageBoxA.
int AfxShowMessageBox(HWND hWndOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nStyle);
