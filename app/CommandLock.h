// Keeps what a running command locks (app/CommandButtons.h) disabled while the command runs.
#pragma once

#include "framework/Wnd.h"

class CCommandLock {
public:
    // Disables the command buttons, in their order.
    explicit CCommandLock(CWnd& dialog);
    // Releases the lock on every way out of the command that has not released it already.
    ~CCommandLock();
    CCommandLock(const CCommandLock&) = delete;
    CCommandLock& operator=(const CCommandLock&) = delete;

    // Enables the same buttons, in the same order; only the first call does anything.
    void Release();

private:
    HWND m_dialog;
    bool m_engaged;
};
