// Finding, reading and driving the program's windows from the driver process.
#include "tests/e2e/Driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/common/FolderTree.h"
#include "tests/common/Widen.h"

namespace e2e {

namespace {

std::wstring Wide(const std::string& text) { return Widen(text, 932); }

// The processes that RunningCertSetup objects hold, for EndEveryRunningCertSetup on another thread.
struct RunningPrograms {
    RunningPrograms() { ::InitializeCriticalSection(&lock); }
    CRITICAL_SECTION lock;
    std::vector<HANDLE> processes;
};

RunningPrograms& Running() {
    static RunningPrograms running;
    return running;
}

void Hold(HANDLE process, bool held) {
    RunningPrograms& running = Running();
    ::EnterCriticalSection(&running.lock);
    if (held)
        running.processes.push_back(process);
    else
        running.processes.erase(std::remove(running.processes.begin(), running.processes.end(), process),
                                running.processes.end());
    ::LeaveCriticalSection(&running.lock);
}

}  // namespace

void EndEveryRunningCertSetup() {
    RunningPrograms& running = Running();
    ::EnterCriticalSection(&running.lock);
    for (HANDLE process : running.processes) {
        ::TerminateProcess(process, 1);
        ::WaitForSingleObject(process, kTimeoutMs);
    }
    ::LeaveCriticalSection(&running.lock);
}

DialogTemplate ShippedDialogTemplate(UINT id) {
    const char* shipped = std::getenv("CERTSETUP_EXE");
    const std::wstring exe = shipped ? Wide(UnixToWindowsPath(shipped)) : std::wstring();
    HMODULE resources = shipped ? ::LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE) : nullptr;
    if (!resources) {
        ADD_FAILURE() << "cannot read the resources of CERTSETUP_EXE: error " << ::GetLastError();
        return {};
    }
    const DialogTemplate dialog = ReadDialogTemplate(resources, id);
    ::FreeLibrary(resources);
    return dialog;
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (::GetTickCount() - start >= timeoutMs) return false;
        ::Sleep(20);
    }
}

std::string WindowText(HWND window) {
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &length)) return {};
    std::vector<wchar_t> text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                          kTimeoutMs, &copied);
    return Narrow(std::wstring(text.data(), copied), 932);
}

std::string ClassName(HWND window) {
    char name[256] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

LONG Style(HWND window) { return ::GetWindowLongA(window, GWL_STYLE); }

void Click(HWND button) { ::PostMessageA(button, BM_CLICK, 0, 0); }

namespace {

struct TopLevelSearch {
    DWORD processId;
    std::function<bool(HWND)> matches;
    HWND found;
};

BOOL CALLBACK VisitTopLevel(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<TopLevelSearch*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !::IsWindowVisible(window) || ClassName(window) != "#32770") return TRUE;
    if (!search->matches(window)) return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindTopLevelDialog(DWORD processId, const std::function<bool(HWND)>& matches) {
    TopLevelSearch search{processId, matches, nullptr};
    ::EnumWindows(&VisitTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

RunningCertSetup::RunningCertSetup() {
    const char* shipped = std::getenv("CERTSETUP_EXE");
    if (!shipped) {
        ADD_FAILURE() << "CERTSETUP_EXE names no program to drive";
        return;
    }
    Start(UnixToWindowsPath(shipped), nullptr);
}

RunningCertSetup::RunningCertSetup(const std::string& exe, const std::string& currentFolder) {
    // Split in UTF-16, where no byte of a double-byte character can pass for a backslash.
    const std::wstring wideExe = Wide(exe);
    Start(exe, (currentFolder.empty() ? wideExe.substr(0, wideExe.rfind(L'\\')) : Wide(currentFolder)).c_str());
}

void RunningCertSetup::Start(const std::string& exe, const wchar_t* currentFolder) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!::CreateProcessW(Wide(exe).c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, currentFolder, &startup,
                          &m_process)) {
        ADD_FAILURE() << "cannot start " << exe << ": error " << ::GetLastError();
        return;
    }
    Hold(m_process.hProcess, true);
    WaitUntil([this] {
        m_mainDialog = FindTopLevelDialog(m_process.dwProcessId, [](HWND) { return true; });
        return m_mainDialog != nullptr;
    });
    if (!m_mainDialog) {
        ADD_FAILURE() << "the main dialog did not appear";
        return;
    }
    for (int id : kCommandButtons)
        if (!Control(id)) ADD_FAILURE() << "the main dialog lacks button " << id << " of app/CommandButtons.h";
}

RunningCertSetup::~RunningCertSetup() {
    if (!m_process.hProcess) return;
    Hold(m_process.hProcess, false);
    if (::WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(m_process.hProcess, 1);
        ::WaitForSingleObject(m_process.hProcess, kTimeoutMs);
    }
    ::CloseHandle(m_process.hThread);
    ::CloseHandle(m_process.hProcess);
}

HWND RunningCertSetup::Focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(m_mainDialog, nullptr), &info);
    return info.hwndFocus;
}

// A button that the dialog lacks is reported once, when it appears, rather than by every wait.
bool RunningCertSetup::ButtonsAre(bool enabled) const { return CommandItemsAre(m_mainDialog, enabled); }

HWND RunningCertSetup::FindOtherDialog(const std::function<bool(HWND)>& matches) const {
    return FindTopLevelDialog(m_process.dwProcessId,
                              [&](HWND window) { return window != m_mainDialog && matches(window); });
}

HWND RunningCertSetup::WaitForFileDialog(DWORD timeoutMs) const {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindOtherDialog([](HWND w) { return FileNameField(w) != nullptr; })) != nullptr; },
              timeoutMs);
    return found;
}

HWND RunningCertSetup::WaitForMessageBox(DWORD timeoutMs) const {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            return (found = FindOtherDialog([](HWND w) { return ::GetDlgItem(w, kMessageBoxText) != nullptr; })) !=
                   nullptr;
        },
        timeoutMs);
    return found;
}

HWND RunningCertSetup::NextMessageBox() const {
    HWND box = nullptr;
    if (!WaitUntil([&] { return (box = WaitForMessageBox(0)) != nullptr || ButtonsAre(true); }))
        ADD_FAILURE() << "the command neither showed a box nor ended";
    return box;
}

HWND RunningCertSetup::WaitForDialog(const std::string& caption, DWORD timeoutMs) const {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindOtherDialog([&](HWND w) { return WindowText(w) == caption; })) != nullptr; },
              timeoutMs);
    return found;
}

bool RunningCertSetup::StaysWithOnlyMainDialog(DWORD forMs) const {
    return !WaitUntil([&] { return FindOtherDialog([](HWND) { return true; }) != nullptr; }, forMs);
}

bool RunningCertSetup::WaitForClose(HWND window, DWORD timeoutMs) const {
    return WaitUntil([window] { return !::IsWindow(window) || !::IsWindowVisible(window); }, timeoutMs);
}

bool RunningCertSetup::WaitForExit(DWORD timeoutMs) const {
    return m_process.hProcess && ::WaitForSingleObject(m_process.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

HWND RunningCertSetup::OpenPicker(int button) const {
    ClickButton(button);
    HWND picker = WaitForFileDialog();
    if (!picker) ADD_FAILURE() << "button " << button << " opened no picker";
    return picker;
}

bool RunningCertSetup::PickFile(int button, const std::string& path) const {
    HWND picker = OpenPicker(button);
    if (!picker) return false;
    ChooseFile(picker, path);
    if (WaitForClose(picker)) return true;
    ADD_FAILURE() << "the picker stayed open for " << path;
    return false;
}

bool RunningCertSetup::CancelPicker(HWND picker) const {
    CancelFileDialog(picker);
    return WaitForClose(picker) && WaitUntil([this] { return ButtonsAre(true); });
}

void ChooseFile(HWND fileDialog, const std::string& path) {
    HWND field = FileNameField(fileDialog);
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(path).c_str()), SMTO_ABORTIFHUNG,
                          kTimeoutMs, &ignored);
    Click(::GetDlgItem(fileDialog, IDOK));
}

void CancelFileDialog(HWND fileDialog) { Click(::GetDlgItem(fileDialog, IDCANCEL)); }

std::string MessageBoxText(HWND box) { return WindowText(::GetDlgItem(box, kMessageBoxText)); }

bool HasButton(HWND dialog, int id) { return ::GetDlgItem(dialog, id) != nullptr; }

int DefaultButton(HWND dialog) {
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (ClassName(child) == "Button" && (Style(child) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return ::GetDlgCtrlID(child);
    return 0;
}

void AnswerMessageBox(HWND box, int buttonId) { Click(::GetDlgItem(box, buttonId)); }

std::string UnixToWindowsPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

namespace {

// Wine's name for the path on the Unix side; empty when there is none.
std::string UnixPathOf(const std::string& path) {
    using Convert = char*(CDECL*)(LPCWSTR);
    const FARPROC found = ::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_unix_file_name");
    const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void (*)()>(found));
    char* unixPath = convert ? convert(Wide(path).c_str()) : nullptr;
    if (!unixPath) return {};
    const std::string result = unixPath;
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    return result;
}

// Wine starts a Unix program without a handle to wait on: the caller polls for what it does.
bool StartUnixProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::string line = program;
    for (const std::string& argument : arguments) line += " \"" + argument + "\"";
    std::wstring commandLine = Widen(line, CP_UTF8);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(Wide(UnixToWindowsPath(program)).c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0,
                          nullptr, nullptr, &startup, &process))
        return false;
    if (process.hThread) ::CloseHandle(process.hThread);
    if (process.hProcess) ::CloseHandle(process.hProcess);
    return true;
}

bool Exists(const std::string& path) { return ::GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

UnixLink::UnixLink(const std::string& link, const std::string& target) : m_link(link) {
    const std::string unixLink = UnixPathOf(link);
    const std::string unixTarget = UnixPathOf(target);
    m_made = !unixLink.empty() && !unixTarget.empty() && !Exists(link) &&
             StartUnixProgram("/bin/ln", {"-s", "--", unixTarget, unixLink}) && WaitUntil([&] { return Exists(link); });
    if (!m_made) ADD_FAILURE() << "cannot link " << link << " to " << target;
}

UnixLink::~UnixLink() {
    if (!m_made) return;
    if (!StartUnixProgram("/bin/rm", {"-f", "--", UnixPathOf(m_link)}) || !WaitUntil([&] { return !Exists(m_link); }))
        ADD_FAILURE() << "cannot remove the link " << m_link;
}

bool MoveOnTheUnixSide(const std::string& from, const std::string& to) {
    const std::string unixFrom = UnixPathOf(from);
    const std::string unixTo = UnixPathOf(to);
    return !unixFrom.empty() && !unixTo.empty() && StartUnixProgram("/bin/mv", {"--", unixFrom, unixTo}) &&
           WaitUntil([&] { return !Exists(from) && Exists(to); });
}

// Through the \\?\ form, which reaches names that the plain calls read as a device or trim: a
// crafted card holds such names.
void EmptyFolder(const std::string& folder) {
    std::wstring verbatim = L"\\\\?\\" + Wide(folder);
    if (verbatim.back() == L'\\') verbatim.pop_back();
    EmptyFolderTree(verbatim);
}

void MakeFolder(const std::string& folder) { MakeFolder(Wide(folder)); }

void MakeFolder(const std::wstring& folder) { ::CreateDirectoryW(folder.c_str(), nullptr); }

namespace {

// The run's own folder, which tests/e2e/run.sh makes afresh.
std::string RunFolder() {
    const char* base = std::getenv("CERTSETUP_E2E_DIR");
    return UnixToWindowsPath(base ? base : "/tmp");
}

}  // namespace

std::string ScratchFolder() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string folder = RunFolder() + "\\scratch";
    MakeFolder(folder);
    folder += "\\" + std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : folder)
        if (c == '/') c = '_';
    MakeFolder(folder);
    EmptyFolder(folder);
    return folder;
}

std::string DriveRoot(char letter) { return std::string(1, letter) + ":\\"; }

std::string PrinterPortCapture() { return RunFolder() + "\\lpt1"; }

void WriteBytes(const std::string& path, const std::string& bytes) { WriteBytes(Wide(path), bytes); }

std::string ReadBytes(const std::string& path) { return ReadBytes(Wide(path)); }

namespace {

// The header of a bottom-up 24-bit bitmap as large as the rectangle.
BITMAPINFOHEADER BitmapHeader(const RECT& rect) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = rect.right - rect.left;
    header.biHeight = rect.bottom - rect.top;
    header.biPlanes = 1;
    header.biBitCount = 24;
    return header;
}

// The pixels of a part of the screen, as the rows of its BitmapHeader.
std::string ScreenPixels(const RECT& rect) {
    BITMAPINFOHEADER header = BitmapHeader(rect);
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap =
        ::CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, header.biWidth, header.biHeight, screen, rect.left, rect.top, SRCCOPY);
    ::GdiFlush();
    const size_t size = static_cast<size_t>((header.biWidth * 3 + 3) & ~3) * header.biHeight;
    std::string pixels(static_cast<const char*>(bits), size);
    ::SelectObject(memory, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

BOOL CALLBACK NoteUnpainted(HWND child, LPARAM unpainted) {
    if (!::GetUpdateRect(child, nullptr, FALSE)) return TRUE;
    *reinterpret_cast<bool*>(unpainted) = true;
    return FALSE;
}

// True when neither the window nor any control in it has anything left to paint.
bool FullyPainted(HWND window) {
    if (::GetUpdateRect(window, nullptr, FALSE)) return false;
    bool unpainted = false;
    ::EnumChildWindows(window, NoteUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return !unpainted;
}

}  // namespace

void SaveScreenshot(HWND window, const std::string& name) {
    const char* folder = std::getenv("CERTSETUP_SCREENSHOTS");
    if (!folder || !*folder) return;
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    // The program's own thread paints the window, and under load it does so late, control by control,
    // and Wine hands the paint on to the display later still. So the picture is taken once the window
    // is active, nothing in it is left to paint, and the screen shows the same a moment apart.
    constexpr DWORD kSettleMs = 250;
    RECT rect{};
    std::string pixels;
    const bool settled = WaitUntil([&] {
        if (::GetForegroundWindow() != window || !FullyPainted(window)) return false;
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &ignored);
        ::GetWindowRect(window, &rect);
        const std::string first = ScreenPixels(rect);
        ::Sleep(kSettleMs);
        RECT now{};
        ::GetWindowRect(window, &now);
        if (!::EqualRect(&now, &rect)) return false;
        pixels = ScreenPixels(rect);
        return pixels == first;
    });
    if (!settled) {
        ADD_FAILURE() << "the window for " << name << " never showed settled on the screen";
        return;
    }

    const BITMAPINFOHEADER header = BitmapHeader(rect);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
    bytes += pixels;
    WriteBytes(UnixToWindowsPath(folder) + "\\" + name + ".bmp", bytes);
}

}  // namespace e2e
