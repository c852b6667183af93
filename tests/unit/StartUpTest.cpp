// Start-up of the real program: the process's error mode is set before its first window.
#include <gtest/gtest.h>

#include "app/CertSetupApp.h"
#include "framework/WinApp.h"

namespace {

// Windows XP has no GetErrorMode.
UINT CurrentErrorMode() {
    const UINT mode = ::SetErrorMode(0);
    ::SetErrorMode(mode);
    return mode;
}

bool g_sawFirstWindow;
UINT g_modeAtFirstWindow;

// Notes the error mode when the first window is made, and ends every top-level window (the main
// dialog) as soon as its modal loop runs.
LRESULT CALLBACK WatchWindows(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        if (!g_sawFirstWindow) g_modeAtFirstWindow = CurrentErrorMode();
        g_sawFirstWindow = true;
        if (!reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs->hwndParent)
            ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDCANCEL, 0);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

class StartUp : public testing::TestWithParam<UINT> {
protected:
    void SetUp() override { m_testMode = ::SetErrorMode(GetParam()); }
    void TearDown() override {
        theApp.m_pMainWnd = nullptr;
        ::SetErrorMode(m_testMode);
    }

    UINT m_testMode = 0;
};

}  // namespace

// The mode that the process inherited is kept: only the critical-error flag is added.
TEST_P(StartUp, FailsCriticalErrorsSilentlyFromBeforeTheMainDialogToTheEnd) {
    g_sawFirstWindow = false;
    HHOOK hook = ::SetWindowsHookExA(WH_CBT, &WatchWindows, nullptr, ::GetCurrentThreadId());
    ASSERT_TRUE(hook);
    EXPECT_EQ(0, AfxWinMain(::GetModuleHandleA(nullptr)));
    ::UnhookWindowsHookEx(hook);

    const UINT expected = GetParam() | SEM_FAILCRITICALERRORS;
    ASSERT_TRUE(g_sawFirstWindow) << "the main dialog was not shown";
    EXPECT_EQ(expected, g_modeAtFirstWindow);
    EXPECT_EQ(expected, CurrentErrorMode());
}

INSTANTIATE_TEST_SUITE_P(InheritedErrorMode, StartUp, testing::Values(0u, UINT{SEM_NOGPFAULTERRORBOX}));
