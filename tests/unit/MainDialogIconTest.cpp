// The main dialog's icon 128: what it gives the taskbar, the task switcher and a drag of the minimised
// window, and how it paints it while minimised.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/CertSetupDlg.h"
#include "app/MinimizedIcon.h"
#include "res/resource.h"
#include "tests/unit/DrawnIcons.h"

namespace {

// The main dialog on its real template: once its modal loop runs, the probe runs on it, then it ends.
class CProbedCertSetupDlg : public CCertSetupDlg {
public:
    explicit CProbedCertSetupDlg(std::function<void(HWND)> probe) : m_probe(std::move(probe)) {}

protected:
    BOOL OnInitDialog() override {
        const BOOL result = CCertSetupDlg::OnInitDialog();
        ::SetTimer(m_hWnd, 1, 10, &CProbedCertSetupDlg::OnTimer);
        return result;
    }

private:
    static void CALLBACK OnTimer(HWND dialog, UINT, UINT_PTR timer, DWORD) {
        ::KillTimer(dialog, timer);
        reinterpret_cast<CProbedCertSetupDlg*>(::GetWindowLongPtrA(dialog, DWLP_USER))->m_probe(dialog);
        ::EndDialog(dialog, IDCANCEL);
    }

    std::function<void(HWND)> m_probe;
};

HICON Icon128() { return ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME)); }

}  // namespace

TEST(MainDialogIcon, GivesIcon128AsItsLargeItsSmallAndItsDragIcon) {
    HICON large = nullptr;
    HICON small = nullptr;
    HICON dragged = nullptr;
    CProbedCertSetupDlg dialog([&](HWND window) {
        large = reinterpret_cast<HICON>(::SendMessageA(window, WM_GETICON, ICON_BIG, 0));
        small = reinterpret_cast<HICON>(::SendMessageA(window, WM_GETICON, ICON_SMALL, 0));
        // What the system shows while the minimised window is dragged: the reply itself, not a TRUE.
        dragged = reinterpret_cast<HICON>(::SendMessageA(window, WM_QUERYDRAGICON, 0, 0));
    });
    dialog.DoModal();
    EXPECT_EQ(Icon128(), large);
    EXPECT_EQ(Icon128(), small);
    EXPECT_EQ(Icon128(), dragged);
}

TEST(MainDialogIcon, MinimisedItPaintsIcon128CentredInItsClientAreaAndOtherwiseNone) {
    std::vector<DrawnIcon> minimised;
    std::vector<DrawnIcon> restored;
    CProbedCertSetupDlg dialog([&](HWND window) {
        ::ShowWindow(window, SW_MINIMIZE);
        drawn_icons::Reset();
        // Sent rather than invalidated: a window with no client area is never asked to paint.
        ::SendMessageA(window, WM_PAINT, 0, 0);
        minimised = drawn_icons::Drawn();
        ::ShowWindow(window, SW_RESTORE);
        drawn_icons::Reset();
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        restored = drawn_icons::Drawn();
    });
    dialog.DoModal();

    ASSERT_EQ(1u, minimised.size());
    EXPECT_EQ(Icon128(), minimised[0].icon);
    const POINT centred =
        MinimizedIconOrigin(minimised[0].client, ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON));
    EXPECT_EQ(centred.x, minimised[0].origin.x);
    EXPECT_EQ(centred.y, minimised[0].origin.y);
    EXPECT_TRUE(restored.empty());
}
