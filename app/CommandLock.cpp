// The lock enables every command button on release; it restores no remembered state.
#include "app/CommandLock.h"

#include "app/CommandButtons.h"

CCommandLock::CCommandLock(CWnd& dialog, bool& running)
    : m_dialog(dialog.m_hWnd), m_running(running), m_engaged(!running) {
    if (!m_engaged) return;
    m_running = true;
    EnableCommandItems(m_dialog, FALSE);
}

CCommandLock::~CCommandLock() { Release(); }

void CCommandLock::Release() {
    if (!m_engaged) return;
    m_engaged = false;
    m_running = false;
    EnableCommandItems(m_dialog, TRUE);
}
