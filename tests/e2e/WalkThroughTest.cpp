// One walk through both commands, and the main dialog on a Windows of another language, for people
// to look at: they run only when screenshots are asked for.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/e2e/Driver.h"

using namespace e2e;

TEST(WalkThrough, BothCommandsWithScreenshots) {
    const char* sample = std::getenv("CERTSETUP_SAMPLE_CERT");
    if (!std::getenv("CERTSETUP_SCREENSHOTS") || !sample) GTEST_SKIP() << "only for tools/run.sh";
    const std::string certificate = UnixToWindowsPath(sample);

    RunningCertSetup app;
    ASSERT_TRUE(app.MainDialog());
    SaveScreenshot(app.MainDialog(), "1-main-dialog");

    HWND picker = app.OpenPicker(kStartButton);
    ASSERT_TRUE(picker);
    SaveScreenshot(picker, "2-picker");
    ChooseFile(picker, certificate);
    // Every question is answered yes, so the card's placeholder gets the certificate.
    int step = 0;
    for (HWND box; (box = app.WaitForMessageBox(3000)) != nullptr; ++step) {
        SaveScreenshot(box, "3-start-message-" + std::to_string(step + 1));
        AnswerMessageBox(box, HasButton(box, IDYES) ? IDYES : IDOK);
        app.WaitForClose(box);
    }
    ASSERT_TRUE(WaitUntil([&] { return app.ButtonsAre(true); }));

    ASSERT_TRUE(app.PickFile(kBase64Button, certificate));
    HWND result = app.WaitForDialog(kResultCaption, 5000);
    if (result) {
        SaveScreenshot(result, "4-base64-result");
        PressKey(result, VK_ESCAPE);
        app.WaitForClose(result);
    }
    ASSERT_TRUE(WaitUntil([&] { return app.ButtonsAre(true); }));
    app.ClickButton(IDCANCEL);
    EXPECT_TRUE(app.WaitForExit());
}

// The driver runs under the program's locale, so its code page tells which one that is.
TEST(WalkThrough, MainDialogUnderANonJapaneseLocale) {
    if (!std::getenv("CERTSETUP_SCREENSHOTS") || ::GetACP() == 932)
        GTEST_SKIP() << "only for tools/run.sh, under a locale whose code page is not 932";
    RunningCertSetup app;
    ASSERT_TRUE(app.MainDialog());
    SaveScreenshot(app.MainDialog(), "5-main-dialog-non-japanese-locale");
    app.ClickButton(IDCANCEL);
    EXPECT_TRUE(app.WaitForExit());
}
