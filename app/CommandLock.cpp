// The lock enables all three buttons on release; it restores no remembered state.
#include "app/CommandLock.h"

#include "res/resource.h"

CCommandLock::CCommandLock(CWnd& dialog)
    : m_buttons{dialog.GetDlgItem(IDC_START), dialog.GetDlgItem(IDC_BASE64), dialog.GetDlgItem(IDCANCEL)},
      m_engaged(true) {
    for (CWnd* button : m_buttons) button->EnableWindow(FALSE);
}

CCommandLock::~CCommandLock() { Release(); }

void CCommandLock::Release() {
    if (!m_engaged) return;
    m_engaged = false;
    for (CWnd* button : m_buttons) button->EnableWindow(TRUE);
}
