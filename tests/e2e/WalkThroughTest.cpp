// One walk through both commands, and the main dialog on a Windows of another language, for people
// to look at: they run only when screenshots are asked for.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/e2e/Driver.h"
// After windows.h, which it needs.
#include <commctrl.h>

using namespace e2e;

namespace {

// Wine wraps a long unbroken line only at '+' and '/', and cuts the rest off at the box's edge;
// Windows breaks it at the edge. For the picture, the box is given the program's text in the lines
// that Windows shows, measured in the box itself. True when each of those lines fits the box.
bool BreakLinesAsWindowsDoes(HWND box) {
    const std::string text = WindowText(box);
    if (text.empty() || text.find('\n') != std::string::npos) return false;
    RECT format{};
    ::SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const auto x = [box](size_t index) {
        return static_cast<short>(LOWORD(::SendMessageW(box, EM_POSFROMCHAR, index, 0)));
    };
    const auto show = [box](const std::string& ascii) {
        const std::wstring wide(ascii.begin(), ascii.end());
        ::SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    };
    // Each character's width, where Wine cuts nothing: in short lines, each followed by its line end.
    constexpr size_t kChunk = 16;
    std::string chunks;
    for (size_t i = 0; i < text.size(); i += kChunk) chunks += text.substr(i, kChunk) + "\r\n";
    show(chunks);
    std::string lines;
    size_t count = 1;
    int used = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t at = i + i / kChunk * 2;
        const int width = x(at + 1) - x(at);
        if (used > 0 && used + width > format.right - format.left) {
            lines += "\r\n";
            ++count;
            used = 0;
        }
        lines += text[i];
        used += width;
    }
    show(lines);
    if (static_cast<size_t>(::SendMessageW(box, EM_GETLINECOUNT, 0, 0)) != count) return false;
    for (size_t line = 0; line < count; ++line) {
        const LRESULT start = ::SendMessageW(box, EM_LINEINDEX, line, 0);
        const LRESULT length = ::SendMessageW(box, EM_LINELENGTH, start, 0);
        if (x(start + length) > format.right) return false;
    }
    return format.right > format.left;
}

// The number of entries that the picker's folder view lists.
int FilesListed(HWND picker) {
    HWND view = ::FindWindowExA(picker, nullptr, "SHELLDLL_DefView", nullptr);
    HWND list = view ? ::FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
    return list ? static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : -1;
}

}  // namespace

TEST(WalkThrough, BothCommandsWithScreenshots) {
    const char* sample = std::getenv("CERTSETUP_SAMPLE_CERT");
    if (!std::getenv("CERTSETUP_SCREENSHOTS") || !sample) GTEST_SKIP() << "only for tools/run.sh";
    // A Windows path: the certificate on the user's Desktop, as the guide has it put.
    const std::string certificate = sample;

    RunningCertSetup app;
    ASSERT_TRUE(app.MainDialog());
    SaveScreenshot(app.MainDialog(), "1-main-dialog");

    HWND picker = app.OpenPicker(IDC_START);
    ASSERT_TRUE(picker);
    // As the guide leads the user: the picker is taken to the Desktop, which lists the certificate
    // alone (the folder that it opened in lists two entries). The typed folder is then cleared, as
    // the field stands when the user clicks a way there.
    ChooseFile(picker, certificate.substr(0, certificate.rfind('\\')));
    ASSERT_TRUE(WaitUntil([&] { return FilesListed(picker) == 1; })) << "the picker did not open the Desktop";
    ::SendMessageW(FileNameField(picker), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    SaveScreenshot(picker, "2-picker");
    ChooseFile(picker, certificate);
    // Every question is answered yes, so the card's placeholder gets the certificate.
    int step = 0;
    for (HWND box; (box = app.NextMessageBox()) != nullptr; ++step) {
        SaveScreenshot(box, "3-start-message-" + std::to_string(step + 1));
        AnswerMessageBox(box, HasButton(box, IDYES) ? IDYES : IDOK);
        app.WaitForClose(box);
    }
    ASSERT_TRUE(WaitUntil([&] { return app.ButtonsAre(true); }));

    ASSERT_TRUE(app.PickFile(IDC_BASE64, certificate));
    HWND result = app.WaitForDialog(kResultCaption);
    if (result) {
        EXPECT_TRUE(BreakLinesAsWindowsDoes(::GetDlgItem(result, IDC_BASE64_TEXT)));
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

// The same locale on a Windows that ignores the manifest's code page (10 and earlier): tools/run.sh
// gives a copy of the exe without that setting.
TEST(WalkThrough, MainDialogWithoutTheCodePageSetting) {
    const char* exe = std::getenv("CERTSETUP_EXE_WITHOUT_CODE_PAGE");
    if (!std::getenv("CERTSETUP_SCREENSHOTS") || !exe || ::GetACP() == 932)
        GTEST_SKIP() << "only for tools/run.sh, under a locale whose code page is not 932";
    RunningCertSetup app(UnixToWindowsPath(exe));
    ASSERT_TRUE(app.MainDialog());
    // The picture is meant to show the garbled texts.
    ASSERT_NE("クライアント証明書設定ツール for ホルネッタ", WindowText(app.MainDialog()));
    SaveScreenshot(app.MainDialog(), "6-main-dialog-garbled");
    app.ClickButton(IDCANCEL);
    EXPECT_TRUE(app.WaitForExit());
}
