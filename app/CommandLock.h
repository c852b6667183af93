// Keeps what a running command locks (app/CommandButtons.h) disabled while the command runs.
#pragma once

#include "framework/Wnd.h"

class CCommandLock {
public:
    // Disables the command buttons, in their order, unless a command holds the lock already. Whether
    // one does is noted in running, a member of the dialog that only locks write: the buttons' state
    // is also another program's to change.
    CCommandLock(CWnd& dialog, bool& running);
    // Releases the lock on every way out of the command that has not released it already.
    ~CCommandLock();
    CCommandLock(const CCommandLock&) = delete;
    CCommandLock& operator=(const CCommandLock&) = delete;

    // False when another command held the lock already, as when a command arrives that another
    // program posted while one runs: the command that asked must then do nothing.
    bool IsEngaged() const { return m_engaged; }
    // Enables the same buttons, in the same order; only the first call does anything.
    void Release();

private:
    HWND m_dialog;
    bool& m_running;
    bool m_engaged;
};
