// A window handle with the few calls the program makes on it, and message-map dispatch.
#pragma once

#include <list>

#include "framework/CmdTarget.h"

class CDataExchange;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd() = default;
    explicit CWnd(HWND hWnd) : m_hWnd(hWnd) {}

    virtual void DoDataExchange(CDataExchange* pDX);

    // The wrapper stays valid, and is the same object for the same control, while this window lives.
    CWnd* GetDlgItem(int nID);
    BOOL EnableWindow(BOOL bEnable = TRUE);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL IsIconic() const;
    void GetClientRect(LPRECT lpRect) const;
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    HWND m_hWnd = nullptr;

protected:
    void OnPaint();
    // Leaves the message being handled to the platform's default processing.
    void Default();
    // Runs a message through the maps (commands fall through to the application's map);
    // false when the platform's default processing should have it.
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);
    void DetachFromWindow();

private:
    std::list<CWnd> m_dlgItems;
    // Set by Default() during the dispatch in progress; each nested dispatch has its own.
    bool m_defaultRequested = false;
};
