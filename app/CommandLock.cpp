// The lock enables every command button on release; it restores no remembered state.
#include "app/CommandLock.h"

CCommandLock::CCommandLock(CWnd& dialog) : m_engaged(true) {
    for (size_t i = 0; i < std::size(kCommandButtons); ++i) m_buttons[i] = dialog.GetDlgItem(kCommandButtons[i]);
    for (CWnd* button : m_buttons) button->EnableWindow(FALSE);
}

CCommandLock::~CCommandLock() { Release(); }

void CCommandLock::Release() {
    if (!m_engaged) return;
    m_engaged = false;
    for (CWnd* button : m_buttons) button->EnableWindow(TRUE);
}
