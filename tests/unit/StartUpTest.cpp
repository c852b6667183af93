// Start-up of the real program: before its first window, the process's error mode is set, DEP is on
// for good, the DLLs that are no KnownDLLs are in from the system directory, and the program's own
// folder is no longer searched for DLLs.
#include <gtest/gtest.h>

#include <string>

#include "app/CertSetupApp.h"
#include "framework/SystemDlls.h"
#include "framework/WinApp.h"

namespace {

// Windows XP has no GetErrorMode.
UINT CurrentErrorMode() {
    const UINT mode = ::SetErrorMode(0);
    ::SetErrorMode(mode);
    return mode;
}

// Where the DLL of that name was loaded from, in lower case; empty when it is not loaded.
std::string LoadedFrom(const char* name) {
    char path[MAX_PATH] = {};
    HMODULE dll = ::GetModuleHandleA(name);
    if (dll) ::GetModuleFileNameA(dll, path, MAX_PATH);
    return ::CharLowerA(path);
}

std::string InSystemDirectory(const char* name) {
    char path[MAX_PATH] = {};
    ::GetSystemDirectoryA(path, MAX_PATH);
    return std::string(::CharLowerA(path)) + "\\" + name;
}

// DEP enabled, and fixed so for the rest of the process.
bool DepIsOnForGood() {
    typedef BOOL(WINAPI * GetProcessDEPPolicyCall)(HANDLE, DWORD*, BOOL*);
    const GetProcessDEPPolicyCall getPolicy =
        AfxGetCall<GetProcessDEPPolicyCall>(::GetModuleHandleA("kernel32.dll"), "GetProcessDEPPolicy");
    const DWORD enabled = 0x1;  // PROCESS_DEP_ENABLE, which the headers declare for Vista and later
    DWORD flags = 0;
    BOOL permanent = FALSE;
    return getPolicy && getPolicy(::GetCurrentProcess(), &flags, &permanent) && (flags & enabled) && permanent;
}

// Whether a DLL that lies beside the program is loaded when asked for by bare name; the file is
// there, so only the DLL search can refuse it.
bool LoadsByBareNameFromBesideTheProgram() {
    HMODULE dll = ::LoadLibraryA("BesideTheTests.dll");
    if (dll) ::FreeLibrary(dll);
    return dll != nullptr;
}

bool g_sawFirstWindow;
UINT g_modeAtFirstWindow;
bool g_depAtFirstWindow;
// The common controls, which the program loads itself, and a DLL that only the file dialog loads.
std::string g_comctl32AtFirstWindow;
std::string g_msimg32AtFirstWindow;
bool g_besideLoadsAtFirstWindow;

// Notes the process's state when the first window is made, and ends every top-level window (the main
// dialog) as soon as its modal loop runs.
LRESULT CALLBACK WatchWindows(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        if (!g_sawFirstWindow) {
            g_modeAtFirstWindow = CurrentErrorMode();
            g_depAtFirstWindow = DepIsOnForGood();
            g_comctl32AtFirstWindow = LoadedFrom("comctl32.dll");
            g_msimg32AtFirstWindow = LoadedFrom("msimg32.dll");
            g_besideLoadsAtFirstWindow = LoadsByBareNameFromBesideTheProgram();
        }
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

// The mode that the process inherited is kept: only the critical-error flag is added. The DEP
// policy stays fixed once set, so only the first run can tell that start-up set it.
TEST_P(StartUp, SetsTheProcessUpBeforeTheMainDialog) {
    g_sawFirstWindow = false;
    HHOOK hook = ::SetWindowsHookExA(WH_CBT, &WatchWindows, nullptr, ::GetCurrentThreadId());
    ASSERT_TRUE(hook);
    EXPECT_EQ(0, AfxWinMain(::GetModuleHandleA(nullptr)));
    ::UnhookWindowsHookEx(hook);

    const UINT expected = GetParam() | SEM_FAILCRITICALERRORS;
    ASSERT_TRUE(g_sawFirstWindow) << "the main dialog was not shown";
    EXPECT_EQ(expected, g_modeAtFirstWindow);
    EXPECT_EQ(expected, CurrentErrorMode());
    EXPECT_TRUE(g_depAtFirstWindow);
    EXPECT_EQ(InSystemDirectory("comctl32.dll"), g_comctl32AtFirstWindow);
    EXPECT_EQ(InSystemDirectory("msimg32.dll"), g_msimg32AtFirstWindow);
    EXPECT_FALSE(g_besideLoadsAtFirstWindow) << "the program's folder is still searched for DLLs";
}

INSTANTIATE_TEST_SUITE_P(InheritedErrorMode, StartUp, testing::Values(0u, UINT{SEM_NOGPFAULTERRORBOX}));
