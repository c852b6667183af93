// The system's message box, kept apart so that tests can link a scripted one in its place.
#include "platform/MessageBoxShow.h"

int AfxShowMessageBox(HWND hWndOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nStyle) {
    return ::MessageBoxA(hWndOwner, lpszText, lpszCaption, nStyle);
}
