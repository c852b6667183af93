// The real message box, kept apart so that tests can link a scripted one in its place.
#include "framework/MessageBox.h"

int AfxShowMessageBox(HWND hWndOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nStyle) {
    return ::MessageBoxA(hWndOwner, lpszText, lpszCaption, nStyle);
}
