// The lock enables every command button on release; it restores no remembered state.
#include "app/CommandLock.h"

CCommandLock::CCommandLock(CWnd& dialog) : m_engaged(true) {
    for (size_t i = 0; i < std::size(kCommandButtons); ++i) m_buttons[i] = dialog.GetDlgItem(kCommandButtons[i]);
    EnableButtons(FALSE);
}

CCommandLock::~CCommandLock() { Release(); }

void CCommandLock::Release() {
    if (!m_engaged) return;
    m_engaged = false;
    EnableButtons(TRUE);
}

// A button that the template lacks cannot be clicked, so there is nothing of it to hold; the
// template test names the mismatch.
void CCommandLock::EnableButtons(BOOL enable) {
    for (CWnd* button : m_buttons)
        if (button) button->EnableWindow(enable);
}
