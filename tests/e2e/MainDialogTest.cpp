// The main dialog as a user meets it: its texts and controls, the keyboard, ending, and the picker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/common/Widen.h"
#include "tests/e2e/Driver.h"

using namespace e2e;

namespace {

struct ExpectedControl {
    int id;
    const char* className;
    LONG style;
    const char* text;
};

const ExpectedControl kMainControls[] = {
    {IDC_START, "Button", 0x50010000, "開始"},
    {IDC_BASE64, "Button", 0x50010000, "Base64表示"},
    {IDCANCEL, "Button", 0x50010000, "終了"},
    {0xFFFF, "Static", 0x50020000,
     "ホルネッタ for ナレフカ Officeで\n\nCERTKEY.PFXファイルが作成されたSDカードを接続後\n\n"
     "開始ボタンからクライアント証明書を選択してください。"},
    {0xFFFF, "Button", 0x50000007, "SDカードを利用する"},
    {0xFFFF, "Button", 0x50000007, "SDカードを利用しない"},
    {0xFFFF, "Static", 0x50020000, "Base64表示ボタンを押して\n\nクライアント証明書を選択してください。"},
};

bool IsPushButton(const ExpectedControl& control) { return control.style == 0x50010000; }

}  // namespace

TEST(MainDialog, ShowsCaptionAndEveryControlInTemplateOrder) {
    RunningCertSetup app;
    ASSERT_TRUE(app.MainDialog());

    EXPECT_EQ("クライアント証明書設定ツール for ホルネッタ", WindowText(app.MainDialog()));
    // The system adds WS_CLIPSIBLINGS to every top-level window and DS_3DLOOK to every dialog.
    EXPECT_EQ(0x90C000C0u, static_cast<DWORD>(Style(app.MainDialog())) & ~(WS_CLIPSIBLINGS | DS_3DLOOK));
    EXPECT_TRUE(::GetWindowLongA(app.MainDialog(), GWL_EXSTYLE) & WS_EX_APPWINDOW);

    HWND child = ::GetWindow(app.MainDialog(), GW_CHILD);
    for (const ExpectedControl& expected : kMainControls) {
        ASSERT_TRUE(child) << "missing control for " << expected.text;
        EXPECT_EQ(expected.id, ::GetDlgCtrlID(child) & 0xFFFF) << expected.text;
        EXPECT_STRCASEEQ(expected.className, ClassName(child).c_str()) << expected.text;
        // The dialog manager marks the focused push button as the default one, as Windows does.
        const LONG style = IsPushButton(expected) ? Style(child) & ~BS_DEFPUSHBUTTON : Style(child);
        EXPECT_EQ(expected.style, style) << expected.text;
        EXPECT_EQ(expected.text, WindowText(child));
        child = ::GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_FALSE(child) << "a control beyond the template's seven";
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

TEST(MainDialog, FocusStartsOnStartAndTabVisitsTheThreeButtons) {
    RunningCertSetup app;
    ASSERT_TRUE(WaitUntil([&] { return app.Focus() == app.Control(IDC_START); }));
    for (int next : {IDC_BASE64, IDCANCEL, IDC_START}) {
        PressKey(app.Focus(), VK_TAB);
        EXPECT_TRUE(WaitUntil([&] { return app.Focus() == app.Control(next); })) << "to " << next;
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
