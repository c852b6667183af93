// The main dialog as a user meets it: its texts and controls, the keyboard, ending, and the picker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/common/Widen.h"
#include "tests/e2e/Driver.h"

using namespace e2e;

// The running dialog against its template in the shipped program: the dialog manager made each
// control of it, in its order, and its texts read right through the program's code page.
TEST(MainDialog, ShowsCaptionAndEveryControlInTemplateOrder) {
    const DialogTemplate design = ShippedDialogTemplate(IDD_CERTSETUP_DIALOG);
    ASSERT_FALSE(design.items.empty());
    RunningCertSetup app;
    ASSERT_TRUE(app.MainDialog());

    EXPECT_EQ(design.caption, WindowText(app.MainDialog()));
    // The system adds WS_CLIPSIBLINGS to every top-level window and DS_3DLOOK to every dialog.
    EXPECT_EQ(design.style, static_cast<DWORD>(Style(app.MainDialog())) & ~(WS_CLIPSIBLINGS | DS_3DLOOK));
    EXPECT_EQ(design.exStyle, static_cast<DWORD>(::GetWindowLongA(app.MainDialog(), GWL_EXSTYLE)) & design.exStyle);

    HWND child = ::GetWindow(app.MainDialog(), GW_CHILD);
    for (const DialogItem& item : design.items) {
        ASSERT_TRUE(child) << "missing control for " << item.text;
        EXPECT_EQ(item.id & 0xFFFF, static_cast<DWORD>(::GetDlgCtrlID(child)) & 0xFFFF) << item.text;
        EXPECT_STRCASEEQ(ClassOfItem(item).c_str(), ClassName(child).c_str()) << item.text;
        // The dialog manager marks the focused push button as the default one, as Windows does.
        const LONG style = IsPushButton(item) ? Style(child) & ~BS_DEFPUSHBUTTON : Style(child);
        EXPECT_EQ(item.style, static_cast<DWORD>(style)) << item.text;
        EXPECT_EQ(item.text, WindowText(child));
        child = ::GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_FALSE(child) << "a control beyond the template's " << design.items.size();
}

TEST(MainDialog, OpensCentredOnTheScreen) {
    RunningCertSetup app;
    RECT window;
    RECT work;
    ::GetWindowRect(app.MainDialog(), &window);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_NEAR((work.left + work.right) / 2, (window.left + window.right) / 2, 1);
    EXPECT_NEAR((work.top + work.bottom) / 2, (window.top + window.bottom) / 2, 1);
}

TEST(MainDialog, FocusStartsOnTheFirstTabStopAndTabVisitsEachInTemplateOrder) {
    const std::vector<DWORD> stops = TabStops(ShippedDialogTemplate(IDD_CERTSETUP_DIALOG));
    ASSERT_FALSE(stops.empty());
    RunningCertSetup app;
    ASSERT_TRUE(WaitUntil([&] { return app.Focus() == app.Control(stops[0]); }));
    for (size_t i = 1; i <= stops.size(); ++i) {
        const HWND from = app.Focus();
        const HWND next = app.Control(stops[i % stops.size()]);
        PressKey(from, VK_TAB);
        // Waits for the focus to move, not for where it should go, so that a wrong order fails at once.
        ASSERT_TRUE(WaitUntil([&] { return app.Focus() && app.Focus() != from; }))
            << "Tab stayed on " << WindowText(from);
        EXPECT_EQ(next, app.Focus()) << "Tab went from " << WindowText(from) << " to " << WindowText(app.Focus())
                                     << " instead of " << WindowText(next);
    }
}

TEST(MainDialog, EnterRightAfterStartPressesStart) {
    RunningCertSetup app;
    ASSERT_TRUE(WaitUntil([&] { return app.Focus() == app.Control(IDC_START); }));
    PressKey(app.Focus(), VK_RETURN);
    HWND picker = app.WaitForFileDialog();
    ASSERT_TRUE(picker) << "Enter did not start the Start command";
    EXPECT_TRUE(app.ButtonsAre(false));
    EXPECT_TRUE(app.CancelPicker(picker));
    EXPECT_FALSE(app.WaitForExit(500)) << "the program ended instead";
}

class EveryWayOut : public testing::TestWithParam<const char*> {};

TEST_P(EveryWayOut, EndsTheProgram) {
    RunningCertSetup app;
    ASSERT_TRUE(WaitUntil([&] { return app.Focus() == app.Control(IDC_START); }));
    const std::string way = GetParam();
    if (way == "Esc") PressKey(app.Focus(), VK_ESCAPE);
    if (way == "終了") app.ClickButton(IDCANCEL);
    if (way == "IDOK") ::PostMessageA(app.MainDialog(), WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(app.WaitForExit());
}

INSTANTIATE_TEST_SUITE_P(MainDialog, EveryWayOut, testing::Values("Esc", "終了", "IDOK"));

TEST(MainDialog, NamesItsRegistryRootButWritesNothingUnderIt) {
    {
        RunningCertSetup app;
        HWND picker = app.OpenPicker(IDC_START);
        ASSERT_TRUE(picker);
        ASSERT_TRUE(app.CancelPicker(picker));
        app.ClickButton(IDCANCEL);
        ASSERT_TRUE(app.WaitForExit());
    }
    HKEY key = nullptr;
    EXPECT_EQ(
        ERROR_FILE_NOT_FOUND,
        ::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\アプリケーション ウィザードで生成されたローカル アプリケーション",
                        0, KEY_READ, &key));
}

class BothCommands : public testing::TestWithParam<int> {};

TEST_P(BothCommands, PickerLocksTheButtonsAndCancellingShowsNothing) {
    RunningCertSetup app;
    HWND picker = app.OpenPicker(GetParam());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(app.ButtonsAre(false));
    // The picker has no owner, so only the lock keeps the main dialog's buttons from working.
    EXPECT_TRUE(::IsWindowEnabled(app.MainDialog()));
    EXPECT_EQ(nullptr, ::GetWindow(picker, GW_OWNER));

    EXPECT_TRUE(app.CancelPicker(picker));
    EXPECT_TRUE(app.StaysWithOnlyMainDialog());
}

INSTANTIATE_TEST_SUITE_P(MainDialog, BothCommands, testing::Values(IDC_START, IDC_BASE64));

// Message boxes take their caption from the program's file name, whatever the user renamed it to. "ソ"
// and "表" end in 0x5C, the byte of a backslash: the name stays whole all the same.
class RenamedProgram : public testing::TestWithParam<const char*> {};

TEST_P(RenamedProgram, CaptionsItsBoxesWithItsOwnName) {
    for (char drive : {'e', 'f'}) EmptyFolder(DriveRoot(drive));
    const std::string folder = ScratchFolder();
    const std::string name = GetParam();
    const std::string exe = folder + "\\" + name + ".exe";
    const char* shipped = std::getenv("CERTSETUP_EXE");
    ASSERT_TRUE(shipped);
    ASSERT_TRUE(::CopyFileW(Widen(UnixToWindowsPath(shipped), 932).c_str(), Widen(exe, 932).c_str(), FALSE)) << exe;
    const std::string certificate = folder + "\\chosen.pfx";
    WriteBytes(certificate, "abc");

    RunningCertSetup app(exe);
    ASSERT_TRUE(app.PickFile(IDC_START, certificate));
    HWND box = app.WaitForMessageBox();
    ASSERT_TRUE(box) << "no box after the search";
    EXPECT_EQ(kNotFoundText, MessageBoxText(box));
    EXPECT_EQ(name, WindowText(box));
    AnswerMessageBox(box, IDOK);
    EXPECT_TRUE(app.WaitForClose(box));
}

INSTANTIATE_TEST_SUITE_P(MainDialog, RenamedProgram, testing::Values("CertSetup", "ソフト", "表 1.2"));
