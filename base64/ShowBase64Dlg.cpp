// The result dialog keeps the inherited OK and Cancel; it handles no message of its own.
#include "base64/ShowBase64Dlg.h"

#include "framework/DataExchange.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CShowBase64Dlg, CDialog)

BEGIN_MESSAGE_MAP(CShowBase64Dlg, CDialog)
END_MESSAGE_MAP()

CShowBase64Dlg::CShowBase64Dlg(CWnd* pParent) : CDialog(IDD_SHOWBASE64_DIALOG, pParent) {}

CShowBase64Dlg::~CShowBase64Dlg() = default;

void CShowBase64Dlg::ReserveText(int length) { m_strText.Preallocate(length); }

void CShowBase64Dlg::AppendText(const char* text) {
    CString chunk;
    chunk.Format("%s", text);
    m_strText += chunk;
}

void CShowBase64Dlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_BASE64_TEXT, m_strText); }
