// Keeps the main dialog's buttons disabled while a command runs.
#pragma once

#include "framework/Wnd.h"

class CCommandLock {
public:
    // Disables 1002, 1004 and IDCANCEL, in that order.
    explicit CCommandLock(CWnd& dialog);
    // Releases the lock on every way out of the command that has not released it already.
    ~CCommandLock();
    CCommandLock(const CCommandLock&) = delete;
    CCommandLock& operator=(const CCommandLock&) = delete;

    // Enables the same three, in the same order; only the first call does anything.
    void Release();

private:
    CWnd* m_buttons[3];
    bool m_engaged;
};
