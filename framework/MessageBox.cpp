// Chooses the owner, caption and icon of the application's message boxes.
#include "framework/MessageBox.h"

#include <new>

#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "platform/MessageBoxShow.h"

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
    CWinApp* app = AfxGetApp();
    HWND owner = app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
    if (!(nType & MB_ICONMASK)) nType |= (nType & MB_TYPEMASK) == MB_YESNO ? MB_ICONQUESTION : MB_ICONEXCLAMATION;
    return AfxShowMessageBox(owner, lpszText, app->m_strAppName, nType);
}

void AfxReportCurrentException() {
    // No allocation here: this runs when memory has already run out. Rethrowing reuses the
    // exception being handled.
    bool outOfMemory = false;
    try {
        throw;
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    } catch (...) {
        // Anything else, a std::exception or not, is unexpected.
    }
    AfxMessageBox(outOfMemory ? "メモリが不足しているため、操作を完了できませんでした。"
                              : "予期しないエラーのため、操作を完了できませんでした。",
                  MB_OK | MB_ICONSTOP);
}
