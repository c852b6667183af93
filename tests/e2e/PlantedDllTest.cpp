// Both commands run in a folder that also holds someone else's DLLs, as a Downloads folder or a
// share may: the picker of each, a message box and the result. tests/release/planted_dll_test.sh
// plants the DLLs, puts the exe beside them or elsewhere, and afterwards looks for the trace that any
// of them leaves when it is loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/common/UserInteraction.h"
#include "tests/e2e/Driver.h"

using namespace e2e;

TEST(AmongPlantedDlls, BothCommandsRunToTheirEnd) {
    // The folder of the planted DLLs, where the program starts, and the exe (Unix paths).
    const char* folder = std::getenv("CERTSETUP_PLANTED_DIR");
    const char* exe = std::getenv("CERTSETUP_PLANTED_EXE");
    if (!folder || !exe) GTEST_SKIP() << "only for tests/release/planted_dll_test.sh";
    for (char drive : {'e', 'f'}) EmptyFolder(DriveRoot(drive));
    const std::string certificate = UnixToWindowsPath(folder) + "\\chosen.pfx";
    WriteBytes(certificate, "abc");

    RunningCertSetup app(UnixToWindowsPath(exe), UnixToWindowsPath(folder));
    ASSERT_TRUE(app.MainDialog());

    ASSERT_TRUE(app.PickFile(IDC_START, certificate));
    HWND notice = app.WaitForMessageBox();
    ASSERT_TRUE(notice) << "no message box after the search";
    EXPECT_EQ(kNotFoundText, MessageBoxText(notice));
    AnswerMessageBox(notice, IDOK);
    ASSERT_TRUE(app.WaitForClose(notice));
    ASSERT_TRUE(WaitUntil([&] { return app.ButtonsAre(true); }));

    HWND picker = app.OpenPicker(IDC_BASE64);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(app.CancelPicker(picker));
    ASSERT_TRUE(app.PickFile(IDC_BASE64, certificate));
    HWND result = app.WaitForDialog(kResultCaption);
    ASSERT_TRUE(result) << "no result dialog";
    EXPECT_EQ("YWJj", WindowText(::GetDlgItem(result, IDC_BASE64_TEXT)));
    Click(::GetDlgItem(result, IDOK));
    ASSERT_TRUE(app.WaitForClose(result));
    ASSERT_TRUE(WaitUntil([&] { return app.ButtonsAre(true); }));

    app.ClickButton(IDCANCEL);
    EXPECT_TRUE(app.WaitForExit());
}
