// The result dialog keeps the inherited OK and Cancel; it handles no message of its own, and its box
// only the one key that a multi-line edit control lacks.
#include "base64/ShowBase64Dlg.h"

#include "framework/DataExchange.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CShowBase64Dlg, CDialog)

namespace {

// The box's own procedure, kept where only the program writes: another program can set a window's
// user data and its properties. One result dialog is open at a time.
WNDPROC g_boxProcedure = nullptr;

// A multi-line edit control selects nothing on Ctrl+A, where every other program's text selects
// all; a user who then presses Ctrl+C would copy nothing and not know it. The key state is read as
// the key arrives, so Ctrl+Alt (AltGr on many layouts) is left alone.
LRESULT CALLBACK SelectAllOnCtrlA(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool ctrlOnly = ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_MENU) >= 0;
    if (message == WM_KEYDOWN && wParam == 'A' && ctrlOnly) {
        ::SendMessageA(box, EM_SETSEL, 0, -1);
        return 0;
    }
    // The control character that the same keys type: a read-only box would only beep at it.
    if (message == WM_CHAR && wParam == 0x01) return 0;
    return ::CallWindowProcA(g_boxProcedure, box, message, wParam, lParam);
}

}  // namespace

BEGIN_MESSAGE_MAP(CShowBase64Dlg, CDialog)
END_MESSAGE_MAP()

CShowBase64Dlg::CShowBase64Dlg(CWnd* pParent) : CDialog(IDD_SHOWBASE64_DIALOG, pParent) {}

CShowBase64Dlg::~CShowBase64Dlg() = default;

BOOL CShowBase64Dlg::OnInitDialog() {
    HWND box = ::GetDlgItem(m_hWnd, IDC_BASE64_TEXT);
    g_boxProcedure = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SelectAllOnCtrlA)));
    return CDialog::OnInitDialog();
}

void CShowBase64Dlg::ReserveText(int length) { m_strText.Preallocate(length); }

void CShowBase64Dlg::AppendText(const char* text) {
    CString chunk;
    chunk.Format("%s", text);
    m_strText += chunk;
}

void CShowBase64Dlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_BASE64_TEXT, m_strText); }
