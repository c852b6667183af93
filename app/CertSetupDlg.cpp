// The main dialog's own behaviour: its icon and the painting of its minimised window.
#include "app/CertSetupDlg.h"

#include "app/MinimizedIcon.h"
#include "framework/PaintDC.h"
#include "framework/WinApp.h"
#include "res/resource.h"

// Routes the dialog's window messages and button clicks to its members. The constructor loads one
// icon handle before any window exists; OnInitDialog hands it to the window, while OnPaint and
// OnQueryDragIcon use it for the minimised state.
BEGIN_MESSAGE_MAP(CCertSetupDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_START, &CCertSetupDlg::OnBnClickedStart)
    ON_BN_CLICKED(IDC_BASE64, &CCertSetupDlg::OnBnClickedBase64)
END_MESSAGE_MAP()

CCertSetupDlg::CCertSetupDlg(CWnd* pParent) : CDialog(IDD_CERTSETUP_DIALOG, pParent) {
    // Icons from LoadIconA belong to the system and are never destroyed.
    m_hIcon = ::LoadIconA(AfxFindResourceHandle(MAKEINTRESOURCEA(IDR_MAINFRAME), RT_GROUP_ICON),
                          MAKEINTRESOURCEA(IDR_MAINFRAME));
}

BOOL CCertSetupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    return TRUE;
}

void CCertSetupDlg::OnPaint() {
    // The base class paints the normal window, so this branch must return before CPaintDC is
    // constructed: one paint message gets one BeginPaint.
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = ::GetSystemMetrics(SM_CXICON);
    const int cyIcon = ::GetSystemMetrics(SM_CYICON);
    RECT rect;
    GetClientRect(&rect);
    // A client area 36 wide and a 32-pixel icon give x = (36 - 32 + 1) / 2 = 2.
    const POINT origin = MinimizedIconOrigin(rect, cxIcon, cyIcon);
    dc.DrawIcon(origin.x, origin.y, m_hIcon);
}

HCURSOR CCertSetupDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }
