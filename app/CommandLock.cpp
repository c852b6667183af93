// The lock enables every command button on release; it restores no remembered state.
#include "app/CommandLock.h"

#include "app/CommandButtons.h"

CCommandLock::CCommandLock(CWnd& dialog) : m_dialog(dialog.m_hWnd), m_engaged(true) {
    EnableCommandItems(m_dialog, FALSE);
}

CCommandLock::~CCommandLock() { Release(); }

void CCommandLock::Release() {
    if (!m_engaged) return;
    m_engaged = false;
    EnableCommandItems(m_dialog, TRUE);
}
