// Window calls and dispatch of messages to the handlers of the message maps.
#include "framework/Wnd.h"

#include "framework/DataExchange.h"
#include "framework/WinApp.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

void CWnd::DoDataExchange(CDataExchange*) {}

CWnd* CWnd::GetDlgItem(int nID) {
    HWND item = ::GetDlgItem(m_hWnd, nID);
    if (!item) return nullptr;
    for (CWnd& known : m_dlgItems)
        if (known.m_hWnd == item) return &known;
    return &m_dlgItems.emplace_back(item);
}

BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CWnd::OnPaint() { Default(); }

void CWnd::Default() { m_defaultRequested = true; }

bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    const UINT code = message == WM_COMMAND ? HIWORD(wParam) : 0;
    const UINT id = message == WM_COMMAND ? LOWORD(wParam) : 0;
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, code, id);
    if (!entry) return message == WM_COMMAND && AfxGetApp()->OnCmdMsg(wParam, lParam);
    // A handler may run a nested modal loop that dispatches other messages to this window, such as a
    // paint that ends in Default(); each dispatch answers for itself, and the outer one's request is
    // put back on every way out.
    const struct DefaultRequestScope {
        explicit DefaultRequestScope(bool& flag) : flag(flag), outer(flag) { flag = false; }
        ~DefaultRequestScope() { flag = outer; }
        bool& flag;
        const bool outer;
    } scope(m_defaultRequested);
    result = entry->pfn(*this, wParam, lParam);
    return !m_defaultRequested;
}

void CWnd::DetachFromWindow() {
    m_dlgItems.clear();
    m_hWnd = nullptr;
}
