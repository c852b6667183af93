// Drives CertSetup.exe from another process through window messages, as a user would with mouse and keys.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "app/CommandButtons.h"
#include "res/resource.h"
#include "tests/common/DialogTemplate.h"
#include "tests/common/FileBytes.h"
#include "tests/common/UserInteraction.h"

namespace e2e {

constexpr DWORD kTimeoutMs = 20000;
// How long one case may run before the driver's watchdog ends the run: well beyond what any case's
// own waits add up to (the largest file's result is waited for 180 s), and well within CTest's
// limit for the whole driver.
constexpr DWORD kCaseLimitMs = 240000;

// The program's controls are reached by the numbers of res/resource.h. Its result dialog's caption:
inline const std::string kResultCaption = "Base64エンコード結果";
// A message box's text, in the system's own dialog.
constexpr int kMessageBoxText = 0xFFFF;

// A dialog template of the program that CERTSETUP_EXE names, read from its resources.
DialogTemplate ShippedDialogTemplate(UINT id);

// Polls until the condition holds; false when the time runs out.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kTimeoutMs);

// Texts and paths here are code page 932 whatever the driver's own code page is: windows are read
// and files laid out through the UTF-16 calls, converted with code page 932 here.
std::string WindowText(HWND window);
std::string ClassName(HWND window);
LONG Style(HWND window);

// Posts a click, which the target's own message loop carries out, so the driver never waits
// inside a nested modal loop of the program.
void Click(HWND button);

// A running CertSetup.exe, the one that CERTSETUP_EXE names (a Unix path); ended when this goes.
class RunningCertSetup {
public:
    RunningCertSetup();
    // That exe, started in that folder (both Windows paths); without a folder, in the one that the
    // exe lies in, as Explorer starts a program that the user double-clicks.
    explicit RunningCertSetup(const std::string& exe, const std::string& currentFolder = {});
    ~RunningCertSetup();
    RunningCertSetup(const RunningCertSetup&) = delete;
    RunningCertSetup& operator=(const RunningCertSetup&) = delete;

    HWND MainDialog() const { return m_mainDialog; }
    HWND Control(int id) const { return ::GetDlgItem(m_mainDialog, id); }
    void ClickButton(int id) const { Click(Control(id)); }
    // The window that has the keyboard focus in the program's user-interface thread.
    HWND Focus() const;
    // The command buttons, which the command lock holds, all enabled (true) or all disabled (false).
    bool ButtonsAre(bool enabled) const;

    // Visible dialogs of the program other than the main one: the picker, a message box, the
    // result dialog. Null when there is none within the timeout.
    HWND WaitForFileDialog(DWORD timeoutMs = kTimeoutMs) const;
    HWND WaitForMessageBox(DWORD timeoutMs = kTimeoutMs) const;
    HWND WaitForDialog(const std::string& caption, DWORD timeoutMs = kTimeoutMs) const;
    // The next message box of the running command, or null once the command has released its
    // buttons; null and a failure when it does neither within the timeout.
    HWND NextMessageBox() const;
    // No other window of the program appears for a while: the command has shown all it will.
    bool StaysWithOnlyMainDialog(DWORD forMs = 300) const;
    // Waits until the window is gone.
    bool WaitForClose(HWND window, DWORD timeoutMs = kTimeoutMs) const;

    bool WaitForExit(DWORD timeoutMs = kTimeoutMs) const;

    // Clicks a command's button and waits for its picker; null, and a failure, when none opens.
    HWND OpenPicker(int button) const;
    // Runs a command up to the chosen file: the picker opens, takes the path and closes.
    bool PickFile(int button, const std::string& path) const;
    // Cancels the picker and waits until the command has released its buttons.
    bool CancelPicker(HWND picker) const;

private:
    void Start(const std::string& exe, const wchar_t* currentFolder);
    HWND FindOtherDialog(const std::function<bool(HWND)>& matches) const;

    PROCESS_INFORMATION m_process{};
    HWND m_mainDialog = nullptr;
};

// Ends every program that a RunningCertSetup started and still holds, from any thread: the way out
// for a driver that must stop in the middle of a case.
void EndEveryRunningCertSetup();

// The picker: types the path into its file-name field and presses 開く (IDOK); or cancels it.
void ChooseFile(HWND fileDialog, const std::string& path);
void CancelFileDialog(HWND fileDialog);

std::string MessageBoxText(HWND box);
bool HasButton(HWND dialog, int id);
// The button that Enter presses, or 0 for none.
int DefaultButton(HWND dialog);
void AnswerMessageBox(HWND box, int buttonId);

// Files: a fresh folder for each test under the run's scratch folder, and the test drives that
// tests/e2e/run.sh maps (E: and F: removable, G: fixed), emptied on request.
std::string ScratchFolder();
std::string DriveRoot(char letter);
// The file that tests/e2e/run.sh links Wine's LPT1 to: what a program writes to the printer port.
std::string PrinterPortCapture();
void MakeFolder(const std::string& folder);
void EmptyFolder(const std::string& folder);
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
// The same for names that code page 932 cannot hold, and, given with the \\?\ prefix, for names that
// the plain calls read as a device or trim.
void MakeFolder(const std::wstring& folder);
using ::ReadBytes;
using ::WriteBytes;
// A folder on the Unix side, as the program sees it (through drive Z:).
std::string UnixToWindowsPath(const std::string& unixPath);

// A Unix symbolic link at link to target (both Windows paths), removed again when this goes. Wine
// shows one to a folder as Windows shows a link there, but can neither make one nor remove one
// without touching its target; the Unix tools do both.
class UnixLink {
public:
    UnixLink(const std::string& link, const std::string& target);
    ~UnixLink();
    UnixLink(const UnixLink&) = delete;
    UnixLink& operator=(const UnixLink&) = delete;

    bool Made() const { return m_made; }

private:
    std::string m_link;
    bool m_made = false;
};

// Renames on the Unix side, as another system would: Wine's own rename refuses a folder whose listing
// a program holds open.
bool MoveOnTheUnixSide(const std::string& from, const std::string& to);

// Saves the window as a bitmap in the folder that CERTSETUP_SCREENSHOTS names, once it shows settled
// on the screen (a failure if it never does); does nothing without that folder.
void SaveScreenshot(HWND window, const std::string& name);

}  // namespace e2e
