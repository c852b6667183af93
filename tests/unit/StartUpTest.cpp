// Start-up of the real program: before its first window, the process's error mode is set, DEP is on
// for good, the DLLs that are no KnownDLLs are in from the system directory, and neither the current
// folder nor, where Windows lets it go, the program's own folder is searched for DLLs. These run
// once more as Vista (start_up_as_vista in tests/CMakeLists.txt), and once as a Windows without
// SetDefaultDllDirectories (XP, 7 without KB2533623).
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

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

// Whether the DLL of that name is loaded when asked for by bare name; the file is there, beside the
// program or in the current folder, so only the DLL search can refuse it.
bool LoadsByBareName(const char* name) {
    HMODULE dll = ::LoadLibraryA(name);
    if (dll) ::FreeLibrary(dll);
    return dll != nullptr;
}

const char kBesideTheProgram[] = "BesideTheTests.dll";
const char kInTheCurrentFolder[] = "InTheCurrentFolder.dll";

// Where Windows lets the program's own folder leave the search: only SetDefaultDllDirectories does,
// which XP, Vista and 7 without KB2533623 lack, and which the program leaves aside on Vista.
bool LetsTheProgramsFolderGo() {
    const WORD version = LOWORD(::GetVersion());
    const bool vista = LOBYTE(version) == 6 && HIBYTE(version) == 0;
    return !vista && ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
}

// A folder of the Windows temporary folder that holds a DLL, to be made the current one; removed
// when this goes.
class FolderWithADll {
public:
    FolderWithADll() {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "CertSetupStartUp";
        ::CreateDirectoryA(m_folder.c_str(), nullptr);
        char program[MAX_PATH] = {};
        ::GetModuleFileNameA(nullptr, program, MAX_PATH);
        std::string beside = program;
        beside = beside.substr(0, beside.rfind('\\') + 1) + kBesideTheProgram;
        m_copied = ::CopyFileA(beside.c_str(), Dll().c_str(), FALSE) != FALSE;
    }
    ~FolderWithADll() {
        ::DeleteFileA(Dll().c_str());
        ::RemoveDirectoryA(m_folder.c_str());
    }
    FolderWithADll(const FolderWithADll&) = delete;
    FolderWithADll& operator=(const FolderWithADll&) = delete;

    const std::string& Path() const { return m_folder; }
    bool Holds() const { return m_copied; }

private:
    std::string Dll() const { return m_folder + "\\" + kInTheCurrentFolder; }

    std::string m_folder;
    bool m_copied = false;
};

bool g_sawFirstWindow;
UINT g_modeAtFirstWindow;
bool g_depAtFirstWindow;
// The common controls, which the program loads itself, and a DLL that only the file dialog loads.
std::string g_comctl32AtFirstWindow;
std::string g_msimg32AtFirstWindow;
bool g_besideLoadsAtFirstWindow;
bool g_currentFolderLoadsAtFirstWindow;
// What SetDllDirectoryA was last given: "none" before any call, "null", or the text in quotes.
std::string g_dllDirectory = "none";
std::string g_dllDirectoryAtFirstWindow;

// The slot of the test program's import table through which start-up calls SetDllDirectoryA. Wine 8
// keeps the current folder in the search after SetDllDirectoryA(""), unlike Windows, so on Vista what
// the program asks for is what can be checked.
extern "C" BOOL(WINAPI* g_importedSetDllDirectoryA)(LPCSTR) asm("__imp__SetDllDirectoryA@4");
BOOL(WINAPI* g_systemSetDllDirectoryA)(LPCSTR);

BOOL WINAPI RecordDllDirectory(LPCSTR folder) {
    g_dllDirectory = folder ? "\"" + std::string(folder) + "\"" : "null";
    return g_systemSetDllDirectoryA(folder);
}

// The slot through which the program and these tests look calls up by name. Wine 8 has
// SetDefaultDllDirectories whatever Windows it reports, so its absence is made here.
extern "C" FARPROC(WINAPI* g_importedGetProcAddress)(HMODULE, LPCSTR) asm("__imp__GetProcAddress@8");
FARPROC(WINAPI* g_systemGetProcAddress)(HMODULE, LPCSTR);

FARPROC WINAPI LackSetDefaultDllDirectories(HMODULE dll, LPCSTR name) {
    if (HIWORD(name) && ::lstrcmpA(name, "SetDefaultDllDirectories") == 0) return nullptr;
    return g_systemGetProcAddress(dll, name);
}

template <typename Call>
void Replace(Call& slot, Call replacement, Call& original) {
    DWORD protection = 0;
    ::VirtualProtect(&slot, sizeof slot, PAGE_READWRITE, &protection);
    original = slot;
    slot = replacement;
    ::VirtualProtect(&slot, sizeof slot, protection, &protection);
}

// Notes the process's state when the first window is made, and ends every top-level window (the main
// dialog) as soon as its modal loop runs.
LRESULT CALLBACK WatchWindows(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        if (!g_sawFirstWindow) {
            g_modeAtFirstWindow = CurrentErrorMode();
            g_depAtFirstWindow = DepIsOnForGood();
            g_comctl32AtFirstWindow = LoadedFrom("comctl32.dll");
            g_msimg32AtFirstWindow = LoadedFrom("msimg32.dll");
            g_besideLoadsAtFirstWindow = LoadsByBareName(kBesideTheProgram);
            g_currentFolderLoadsAtFirstWindow = LoadsByBareName(kInTheCurrentFolder);
            g_dllDirectoryAtFirstWindow = g_dllDirectory;
        }
        g_sawFirstWindow = true;
        if (!reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs->hwndParent)
            ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDCANCEL, 0);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// What did not hold, a line each on the standard error, which the death test shows when the process
// fails.
int g_unmet = 0;
void Expect(bool held, const std::string& what) {
    if (held) return;
    std::fprintf(stderr, "%s\n", what.c_str());
    ++g_unmet;
}

void ExpectFromSystemDirectory(const char* name, const std::string& loadedFrom) {
    Expect(loadedFrom == InSystemDirectory(name), std::string(name) + " at the first window: \"" + loadedFrom + "\"");
}

// Starts the program in the folder with the DLL, with that error mode inherited, on a system with or
// without SetDefaultDllDirectories, and checks what held at its first window; then ends the process,
// with 1 if anything did not hold.
[[noreturn]] void StartInFolder(const std::string& folder, UINT inheritedMode, bool withDefaultDllDirectories) {
    ::SetErrorMode(inheritedMode);
    ::SetCurrentDirectoryA(folder.c_str());
    Replace(g_importedSetDllDirectoryA, &RecordDllDirectory, g_systemSetDllDirectoryA);
    if (!withDefaultDllDirectories)
        Replace(g_importedGetProcAddress, &LackSetDefaultDllDirectories, g_systemGetProcAddress);
    HHOOK hook = ::SetWindowsHookExA(WH_CBT, &WatchWindows, nullptr, ::GetCurrentThreadId());
    Expect(hook != nullptr, "no hook");
    Expect(AfxWinMain(::GetModuleHandleA(nullptr)) == 0, "AfxWinMain did not return 0");
    ::UnhookWindowsHookEx(hook);

    // The mode that the process inherited is kept: only the critical-error flag is added.
    const UINT expected = inheritedMode | SEM_FAILCRITICALERRORS;
    Expect(g_sawFirstWindow, "the main dialog was not shown");
    Expect(g_modeAtFirstWindow == expected, "error mode at the first window: " + std::to_string(g_modeAtFirstWindow));
    Expect(CurrentErrorMode() == expected, "error mode afterwards: " + std::to_string(CurrentErrorMode()));
    Expect(g_depAtFirstWindow, "DEP was not on for good at the first window");
    ExpectFromSystemDirectory("comctl32.dll", g_comctl32AtFirstWindow);
    ExpectFromSystemDirectory("msimg32.dll", g_msimg32AtFirstWindow);
    if (LetsTheProgramsFolderGo()) {
        Expect(!g_besideLoadsAtFirstWindow, "the program's folder is still searched for DLLs");
        Expect(!g_currentFolderLoadsAtFirstWindow, "the current folder is still searched for DLLs");
    } else {
        // An empty folder, not null, is what takes the current folder out.
        Expect(g_dllDirectoryAtFirstWindow == "\"\"",
               "SetDllDirectoryA was last given " + g_dllDirectoryAtFirstWindow + " before the first window");
    }
    ::ExitProcess(g_unmet ? 1 : 0);
}

struct System {
    UINT inheritedErrorMode;
    bool withDefaultDllDirectories;
};

void PrintTo(const System& system, std::ostream* out) {
    *out << "error mode " << system.inheritedErrorMode << (system.withDefaultDllDirectories ? ", with" : ", without")
         << " SetDefaultDllDirectories";
}

class StartUp : public testing::TestWithParam<System> {};

}  // namespace

// Start-up changes the whole process for good (the DLL search, DEP), so each case runs in a process
// of its own, where no earlier test can have done start-up's work in its place.
TEST_P(StartUp, SetsTheProcessUpBeforeTheMainDialog) {
    const FolderWithADll folder;
    ASSERT_TRUE(folder.Holds());
    EXPECT_EXIT(StartInFolder(folder.Path(), GetParam().inheritedErrorMode, GetParam().withDefaultDllDirectories),
                testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(InheritedErrorMode, StartUp,
                         testing::Values(System{0, true}, System{SEM_NOGPFAULTERRORBOX, true}));
INSTANTIATE_TEST_SUITE_P(WithoutSetDefaultDllDirectories, StartUp, testing::Values(System{0, false}));
