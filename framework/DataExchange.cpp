// Text exchange between a CString member and a control's window text.
#include "framework/DataExchange.h"

#include <vector>

#include "framework/Wnd.h"

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND control = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC);
    if (!pDX->m_bSaveAndValidate) {
        ::SetWindowTextA(control, value);
        return;
    }
    std::vector<char> text(static_cast<size_t>(::GetWindowTextLengthA(control)) + 1, '\0');
    ::GetWindowTextA(control, text.data(), static_cast<int>(text.size()));
    value = CString(text.data());
}
