// Keeps the main dialog's buttons disabled while a command runs.
#pragma once

#include <iterator>

#include "app/CommandButtons.h"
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
    void EnableButtons(BOOL enable);

    CWnd* m_buttons[std::size(kCommandButtons)];
    bool m_engaged;
};
