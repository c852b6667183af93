// Modal dialogs: the dialog procedure is the boundary that no exception may cross.
#include "framework/Dialog.h"

#include "framework/DialogPlacement.h"
#include "framework/MessageBox.h"
#include "framework/WinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR CDialog::DoModal() {
    LPCSTR name = MAKEINTRESOURCEA(m_nIDTemplate);
    const INT_PTR result = ::DialogBoxParamA(AfxFindResourceHandle(name, RT_DIALOG), name, OwnerWindow(),
                                             &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    // An ended main dialog is no window to own boxes or dialogs any more.
    CWinApp* app = AfxGetApp();
    if (app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
    return result;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

HWND CDialog::OwnerWindow() const {
    if (m_pParentWnd) return m_pParentWnd->m_hWnd;
    CWnd* main = AfxGetApp()->m_pMainWnd;
    return main && main != this ? main->m_hWnd : nullptr;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrA(hWnd, DWLP_USER));
    if (message == WM_INITDIALOG) {
        // Any program may post this message with any parameter. Only the one that the dialog manager
        // sends while it creates the window, before the window has an object, carries the object.
        if (dialog) return FALSE;
        dialog = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrA(hWnd, DWLP_USER, lParam);
        dialog->m_hWnd = hWnd;
    }
    if (!dialog) return FALSE;
    try {
        return dialog->HandleMessage(message, wParam, lParam);
    } catch (...) {
        // Unwinding through user32 is undefined, so the exception stops here. Only what the handler
        // holds through an owning object (the command lock, the open file, each directory listing)
        // has been given back on the way.
        AfxReportCurrentException();
        return TRUE;
    }
}

INT_PTR CDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        if (IsUnplacedDialogTemplate(AfxFindResourceHandle(MAKEINTRESOURCEA(m_nIDTemplate), RT_DIALOG), m_nIDTemplate))
            CenterDialogWindow(m_hWnd);
        if (!OnInitDialog()) return FALSE;
        // Wine's dialog manager does not make a focused push button the default one when it sets the
        // first focus, so Enter would end the dialog instead of pressing that button. Moving the focus
        // through the dialog manager gives the behaviour of Windows.
        SendMessage(WM_NEXTDLGCTL, wParam, TRUE);
        return FALSE;
    }
    INT_PTR result = FALSE;
    const bool handled = OnWndMsg(message, wParam, lParam, result);
    if (message == WM_NCDESTROY) DetachFromWindow();
    return handled ? result : FALSE;
}
