// A device context for painting a window, from BeginPaint to EndPaint.
#pragma once

#include "framework/Wnd.h"

// The single call that draws an icon; the test build links one that records each icon and where it
// went, since under Wine a minimised window has no client area to look at.
BOOL AfxDrawIcon(HDC hDC, int x, int y, HICON hIcon);

class CPaintDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return AfxDrawIcon(m_hDC, x, y, hIcon); }

    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
    HDC m_hDC;
};
