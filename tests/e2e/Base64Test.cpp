// "Base64表示" as a user meets it: the text of the picked file, every way to close the result,
// and files it cannot show.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base64/Base64FileText.h"
#include "tests/e2e/Driver.h"

using namespace e2e;

namespace {

// Written apart from the program's own encoder, one bit at a time, so that the two share nothing.
std::string ReferenceBase64(const std::string& bytes) {
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    unsigned bits = 0;
    int count = 0;
    for (unsigned char byte : bytes) {
        for (int bit = 7; bit >= 0; --bit) {
            bits = (bits << 1) | ((byte >> bit) & 1);
            if (++count == 6) {
                text += alphabet[bits];
                bits = 0;
                count = 0;
            }
        }
    }
    if (count > 0) text += alphabet[bits << (6 - count)];
    while (text.size() % 4) text += '=';
    return text;
}

// Every byte value, with runs of NUL bytes among them.
std::string SampleBytes(size_t count) {
    std::string bytes(count, '\0');
    std::uint32_t state = 0x9E3779B9u;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = i % 97 < 5 ? '\0' : static_cast<char>(state >> 24);
    }
    return bytes;
}

// A file of the given size that takes no room on the disk.
void WriteSparseFile(const std::string& path, LONGLONG size) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file) << path;
    LARGE_INTEGER end;
    end.QuadPart = size;
    EXPECT_TRUE(::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file)) << path;
    ::CloseHandle(file);
}

HWND WaitForResult(const RunningCertSetup& app, DWORD timeoutMs = kTimeoutMs) {
    HWND result = app.WaitForDialog(kResultCaption, timeoutMs);
    if (!result) ADD_FAILURE() << "no result dialog";
    return result;
}

// While the result is open the main dialog and its buttons are disabled; once closed, all are enabled again.
void ExpectLockedWhileOpen(const RunningCertSetup& app, HWND result) {
    EXPECT_EQ(app.MainDialog(), ::GetWindow(result, GW_OWNER));
    EXPECT_FALSE(::IsWindowEnabled(app.MainDialog()));
    EXPECT_TRUE(app.ButtonsAre(false));
}

void ExpectIdleAfter(const RunningCertSetup& app, HWND closed) {
    EXPECT_TRUE(app.WaitForClose(closed));
    EXPECT_TRUE(WaitUntil([&] { return app.ButtonsAre(true) && ::IsWindowEnabled(app.MainDialog()); }));
    EXPECT_TRUE(app.StaysWithOnlyMainDialog(0));
    EXPECT_FALSE(app.WaitForExit(0)) << "the program ended";
}

// Keys as the keyboard types them, through the system's input: the program's own key state then holds
// each one while it is down, as it does for a user, which no posted message can make.
void Type(std::initializer_list<WORD> held, WORD key) {
    std::vector<INPUT> keys;
    const auto add = [&keys](WORD code, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = code;
        input.ki.dwFlags = flags;
        keys.push_back(input);
    };
    for (WORD code : held) add(code, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    for (WORD code : held) add(code, KEYEVENTF_KEYUP);
    ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

std::pair<DWORD, DWORD> Selection(HWND box) {
    DWORD start = 0, end = 0;
    ::SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

std::string ClipboardText() {
    if (!::OpenClipboard(nullptr)) return {};
    std::string text;
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const char* locked = static_cast<const char*>(::GlobalLock(data))) text = locked;
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

// The result dialog shows exactly the expected text while the main dialog waits behind it, and
// OK leaves the program idle.
void ExpectResultThenClose(const RunningCertSetup& app, const std::string& expected, DWORD timeoutMs = kTimeoutMs) {
    HWND result = WaitForResult(app, timeoutMs);
    ASSERT_TRUE(result);
    EXPECT_EQ(expected, WindowText(::GetDlgItem(result, IDC_BASE64_TEXT)));
    ExpectLockedWhileOpen(app, result);
    Click(::GetDlgItem(result, IDOK));
    ExpectIdleAfter(app, result);
}

}  // namespace

TEST(Base64Display, BoxHoldsExactlyTheStandardEncodingOfSmallFiles) {
    RunningCertSetup app;
    const std::string folder = ScratchFolder();
    for (size_t size : {0, 1, 255, 256, 510}) {
        SCOPED_TRACE(testing::Message() << size << " bytes");
        const std::string path = folder + "\\" + std::to_string(size) + ".pfx";
        const std::string bytes = SampleBytes(size);
        WriteBytes(path, bytes);
        ASSERT_TRUE(app.PickFile(IDC_BASE64, path));
        ExpectResultThenClose(app, ReferenceBase64(bytes));
    }
}

// Wine's multi-line edit takes long to lay out one line of this length, hence the longer wait.
TEST(Base64Display, BoxHoldsExactlyTheStandardEncodingOfTheLargestFileItShowsWithNulBytes) {
    RunningCertSetup app;
    const std::string path = ScratchFolder() + "\\largest.pfx";
    const std::string bytes = SampleBytes(kMaxBase64ShownBytes);
    WriteBytes(path, bytes);
    ASSERT_TRUE(app.PickFile(IDC_BASE64, path));
    ExpectResultThenClose(app, ReferenceBase64(bytes), 180000);
}

class WaysToCloseTheResult : public testing::TestWithParam<const char*> {};

TEST_P(WaysToCloseTheResult, EndTheDialogAndReleaseTheButtons) {
    RunningCertSetup app;
    const std::string path = ScratchFolder() + "\\abc.pfx";
    WriteBytes(path, "abc");
    ASSERT_TRUE(app.PickFile(IDC_BASE64, path));
    HWND result = WaitForResult(app);
    ASSERT_TRUE(result);
    HWND ok = ::GetDlgItem(result, IDOK);
    HWND box = ::GetDlgItem(result, IDC_BASE64_TEXT);
    EXPECT_EQ("YWJj", WindowText(box));
    ASSERT_TRUE(WaitUntil([&] { return app.Focus() == ok; })) << "OK should have the focus when it opens";
    ExpectLockedWhileOpen(app, result);

    const std::string way = GetParam();
    if (way == "OK") Click(ok);
    if (way == "Enter") PressKey(ok, VK_RETURN);
    if (way == "Enter in the box") {
        PressKey(ok, VK_TAB);
        ASSERT_TRUE(WaitUntil([&] { return app.Focus() == box; })) << "Tab did not reach the box";
        PressKey(box, VK_RETURN);
    }
    if (way == "Esc") PressKey(ok, VK_ESCAPE);
    // What the close box sends.
    if (way == "close box") ::PostMessageA(result, WM_SYSCOMMAND, SC_CLOSE, 0);
    ExpectIdleAfter(app, result);
}

INSTANTIATE_TEST_SUITE_P(Base64Display, WaysToCloseTheResult,
                         testing::Values("OK", "Enter", "Enter in the box", "Esc", "close box"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

// A user clicks into the text and copies it as in any other program. The text is long enough to wrap.
TEST(Base64Display, CtrlAThenCtrlCInTheBoxCopiesTheWholeText) {
    RunningCertSetup app;
    const std::string path = ScratchFolder() + "\\copy.pfx";
    const std::string bytes = SampleBytes(600);
    WriteBytes(path, bytes);
    ASSERT_TRUE(::OpenClipboard(nullptr) && ::EmptyClipboard() && ::CloseClipboard());
    ASSERT_TRUE(app.PickFile(IDC_BASE64, path));
    HWND result = WaitForResult(app);
    ASSERT_TRUE(result);
    HWND box = ::GetDlgItem(result, IDC_BASE64_TEXT);
    const std::string expected = ReferenceBase64(bytes);
    ASSERT_EQ(expected, WindowText(box));

    ::SetForegroundWindow(result);
    ::PostMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    ::PostMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    ASSERT_TRUE(WaitUntil([&] { return app.Focus() == box; })) << "the click did not reach the box";
    ::SendMessageA(box, EM_SETSEL, 5, 5);
    // A plain key types nothing into the read-only box and selects nothing.
    Type({}, 'A');
    Type({VK_SHIFT}, VK_END);
    ASSERT_TRUE(WaitUntil([&] { return Selection(box).second > 5; })) << "typed keys do not reach the box";
    EXPECT_EQ(5u, Selection(box).first);
    ::SendMessageA(box, EM_SETSEL, 5, 5);

    Type({VK_CONTROL}, 'A');
    EXPECT_TRUE(WaitUntil([&] { return Selection(box) == std::make_pair(DWORD{0}, DWORD(expected.size())); }))
        << "Ctrl+A selected " << Selection(box).first << " to " << Selection(box).second;
    Type({VK_CONTROL}, 'C');
    EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == expected; }))
        << "the clipboard holds " << ClipboardText().size() << " characters of " << expected.size();
    EXPECT_EQ(expected, WindowText(box));
    EXPECT_EQ(box, app.Focus());
    Click(::GetDlgItem(result, IDOK));
    ExpectIdleAfter(app, result);
}

TEST(Base64Display, AFileAnotherProgramHoldsGivesAnEmptyBoxAndTheProgramGoesOn) {
    RunningCertSetup app;
    const std::string path = ScratchFolder() + "\\held.pfx";
    WriteBytes(path, "held");
    HANDLE held = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    ASSERT_TRUE(app.PickFile(IDC_BASE64, path));
    ExpectResultThenClose(app, "");
    ::CloseHandle(held);

    ASSERT_TRUE(app.PickFile(IDC_BASE64, path));
    ExpectResultThenClose(app, "aGVsZA==");
}

// While the user copies the text, the program holds the file no more: another program may open it,
// even for writing and without sharing.
TEST(Base64Display, ThePickedFileIsFreeWhileTheResultShows) {
    RunningCertSetup app;
    const std::string path = ScratchFolder() + "\\free.pfx";
    WriteBytes(path, "free");
    ASSERT_TRUE(app.PickFile(IDC_BASE64, path));
    HWND result = WaitForResult(app);
    ASSERT_TRUE(result);
    EXPECT_EQ("ZnJlZQ==", WindowText(::GetDlgItem(result, IDC_BASE64_TEXT)));
    HANDLE alone = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, alone) << "the program still holds the file: error " << ::GetLastError();
    if (alone != INVALID_HANDLE_VALUE) ::CloseHandle(alone);
    Click(::GetDlgItem(result, IDOK));
    ExpectIdleAfter(app, result);
}

TEST(Base64Display, AFileOf4GiBIsRefusedByNameWithoutAResult) {
    RunningCertSetup app;
    const std::string path = ScratchFolder() + "\\4GiB.pfx";
    WriteSparseFile(path, 4LL << 30);
    ASSERT_TRUE(app.PickFile(IDC_BASE64, path));
    HWND box = app.WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ("ファイルが大きすぎるため、Base64表示できません。\n\n(" + path + ") ", MessageBoxText(box));
    EXPECT_TRUE(app.ButtonsAre(false));
    AnswerMessageBox(box, IDOK);
    ExpectIdleAfter(app, box);
    ::DeleteFileA(path.c_str());
}

// One byte more than the box shows is refused as 4 GiB is, and leaves the file free.
TEST(Base64Display, AFileJustLargerThanTheBoxShowsIsRefusedAndTheProgramGoesOn) {
    RunningCertSetup app;
    const std::string folder = ScratchFolder();
    const std::string path = folder + "\\large.pfx";
    WriteSparseFile(path, kMaxBase64ShownBytes + 1);
    ASSERT_TRUE(app.PickFile(IDC_BASE64, path));
    HWND box = app.WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ("ファイルが大きすぎるため、Base64表示できません。\n\n(" + path + ") ", MessageBoxText(box));
    AnswerMessageBox(box, IDOK);
    ExpectIdleAfter(app, box);
    HANDLE closed = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, closed) << "the program still holds the file";
    ::CloseHandle(closed);
    ::DeleteFileA(path.c_str());

    const std::string small = folder + "\\small.pfx";
    WriteBytes(small, "ok");
    ASSERT_TRUE(app.PickFile(IDC_BASE64, small));
    ExpectResultThenClose(app, "b2s=");
}
