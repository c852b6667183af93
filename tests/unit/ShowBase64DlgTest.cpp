// The result dialog on its real template: what the box shows, every way to close it, and how it identifies itself.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base64/ShowBase64Dlg.h"
#include "res/resource.h"
#include "tests/common/UserInteraction.h"
#include "tests/unit/WindowText.h"

namespace {

constexpr INT_PTR kNotClosed = -2;

// Ends a dialog that the scripted input failed to close, so that the test fails instead of hanging.
void CALLBACK EndUnclosedDialog(HWND dialog, UINT, UINT_PTR, DWORD) { ::EndDialog(dialog, kNotClosed); }

// Once open, notes what the box shows and posts the scripted input, which the modal loop then carries out.
class CScriptedShowBase64Dlg : public CShowBase64Dlg {
public:
    explicit CScriptedShowBase64Dlg(std::function<void(HWND dialog, HWND box)> input) : m_input(std::move(input)) {}

    BOOL OnInitDialog() override {
        const BOOL result = CShowBase64Dlg::OnInitDialog();
        HWND box = ::GetDlgItem(m_hWnd, IDC_BASE64_TEXT);
        m_boxText = WindowText(box);
        ::SetTimer(m_hWnd, 1, 10000, &EndUnclosedDialog);
        m_input(m_hWnd, box);
        return result;
    }

    std::string m_boxText;

private:
    std::function<void(HWND, HWND)> m_input;
};

struct WayToClose {
    const char* name;
    std::function<void(HWND dialog, HWND box)> input;
    INT_PTR result;
};

}  // namespace

TEST(ShowBase64Dlg, ShowsItsTextAndClosesEveryWay) {
    const WayToClose ways[] = {
        {"OK button", [](HWND dialog, HWND) { ::PostMessageA(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0); }, IDOK},
        {"Enter on OK", [](HWND dialog, HWND) { PressKey(::GetDlgItem(dialog, IDOK), VK_RETURN); }, IDOK},
        // Without ES_WANTRETURN the multi-line box leaves Enter to the default button.
        {"Enter in the box",
         [](HWND dialog, HWND box) {
             ::PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(box), TRUE);
             PressKey(box, VK_RETURN);
         },
         IDOK},
        {"Esc", [](HWND, HWND box) { PressKey(box, VK_ESCAPE); }, IDCANCEL},
        {"close box", [](HWND dialog, HWND) { ::PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
    };
    std::string text;
    for (int i = 0; i < 40; ++i) text += "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo+/w==";
    for (const WayToClose& way : ways) {
        SCOPED_TRACE(way.name);
        CScriptedShowBase64Dlg dialog(way.input);
        dialog.m_strText = text.c_str();
        EXPECT_EQ(way.result, dialog.DoModal());
        EXPECT_EQ(text, dialog.m_boxText);
        EXPECT_EQ(text, std::string(dialog.m_strText)) << "the read-only box gave back another text";
    }
}

namespace {

// The box's own procedure, behind the one the dialog puts in front of it: it notes the keys and
// characters that reach it.
WNDPROC g_boxProcedure = nullptr;
std::vector<UINT> g_reachedTheBox;

LRESULT CALLBACK NotingBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_CHAR) g_reachedTheBox.push_back(message);
    return ::CallWindowProcA(g_boxProcedure, box, message, wParam, lParam);
}

// What another program could write into the box's user data.
int g_foreignCalls = 0;

LRESULT CALLBACK ForeignProcedure(HWND, UINT, WPARAM, LPARAM) {
    ++g_foreignCalls;
    return 0;
}

// Once open, runs the check on the box, then ends itself.
class CCheckedShowBase64Dlg : public CShowBase64Dlg {
public:
    explicit CCheckedShowBase64Dlg(std::function<void(HWND box)> check) : m_check(std::move(check)) {}

    BOOL OnInitDialog() override {
        HWND box = ::GetDlgItem(m_hWnd, IDC_BASE64_TEXT);
        g_boxProcedure = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NotingBoxProcedure)));
        const BOOL result = CShowBase64Dlg::OnInitDialog();
        m_check(box);
        EndDialog(IDOK);
        return result;
    }

private:
    std::function<void(HWND)> m_check;
};

// The keys held as the thread's key state records them: 0x80 down, 0x01 toggled (set after an odd
// number of presses, whether the key is down or not).
struct HeldKey {
    BYTE key;
    BYTE state;
};

void HoldKeys(std::initializer_list<HeldKey> held) {
    BYTE keys[256] = {};
    for (const HeldKey& k : held) keys[k.key] = k.state;
    ::SetKeyboardState(keys);
}

}  // namespace

// A multi-line box selects nothing on Ctrl+A of its own; the dialog's box does, and for nothing else.
TEST(ShowBase64Dlg, CtrlASelectsTheWholeTextAndNoOtherKeyDoes) {
    struct Case {
        const char* name;
        std::initializer_list<HeldKey> held;
        UINT message;
        WPARAM key;
        bool selectsAll;
        bool reachesTheBox;
    };
    const Case cases[] = {
        {"Ctrl+A", {{VK_CONTROL, 0x80}}, WM_KEYDOWN, 'A', true, false},
        {"Ctrl+Alt+A, which AltGr+A gives", {{VK_CONTROL, 0x80}, {VK_MENU, 0x80}}, WM_KEYDOWN, 'A', false, true},
        {"A once Ctrl was pressed an odd number of times", {{VK_CONTROL, 0x01}}, WM_KEYDOWN, 'A', false, true},
        {"A", {}, WM_KEYDOWN, 'A', false, true},
        // The read-only box would beep at the control character that Ctrl+A types.
        {"the character of Ctrl+A", {{VK_CONTROL, 0x80}}, WM_CHAR, 0x01, false, false},
        {"another character", {}, WM_CHAR, 'a', false, true},
    };
    const std::string text(300, 'Q');
    CCheckedShowBase64Dlg dialog([&](HWND box) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            HoldKeys(c.held);
            ::SendMessageA(box, EM_SETSEL, 5, 5);
            g_reachedTheBox.clear();
            ::SendMessageA(box, c.message, c.key, 0);
            DWORD start = 0, end = 0;
            ::SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            EXPECT_EQ(c.selectsAll, start == 0 && end == text.size()) << "selected " << start << " to " << end;
            EXPECT_EQ(c.reachesTheBox, !g_reachedTheBox.empty());
        }
        HoldKeys({});
    });
    dialog.m_strText = text.c_str();
    EXPECT_EQ(IDOK, dialog.DoModal());
}

// Another program can write the box's user data; the box keeps its own procedure all the same.
TEST(ShowBase64Dlg, TheBoxKeepsItsProcedureWhateverItsUserDataHolds) {
    g_foreignCalls = 0;
    CCheckedShowBase64Dlg dialog([](HWND box) {
        ::SetWindowLongPtrA(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&ForeignProcedure));
        g_reachedTheBox.clear();
        ::SendMessageA(box, WM_CHAR, 'a', 0);
        EXPECT_EQ(std::vector<UINT>{WM_CHAR}, g_reachedTheBox);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(0, g_foreignCalls) << "the box ran the procedure in its user data";
}

TEST(ShowBase64Dlg, AppendTextAddsExactlyTheTextGiven) {
    CShowBase64Dlg dialog;
    EXPECT_TRUE(dialog.m_strText.IsEmpty());
    for (const char* chunk : {"QUJD", "", "%s%d", "RA=="}) dialog.AppendText(chunk);
    EXPECT_EQ("QUJD%s%dRA==", std::string(dialog.m_strText)) << "a chunk was taken as a format";
}

TEST(ShowBase64Dlg, IdentifiesItselfAndChainsAnEmptyMapToTheDialogs) {
    const CRuntimeClass* record = RUNTIME_CLASS(CShowBase64Dlg);
    EXPECT_STREQ("CShowBase64Dlg", record->m_lpszClassName);
    EXPECT_EQ(RUNTIME_CLASS(CDialog), record->m_pBaseClass);
    EXPECT_EQ(0xFFFFu, record->m_wSchema);
    EXPECT_EQ(nullptr, record->m_pfnCreateObject);

    CShowBase64Dlg dialog;
    const CObject& object = dialog;
    EXPECT_EQ(record, object.GetRuntimeClass());

    const CDialog base(IDD_SHOWBASE64_DIALOG);
    const AFX_MSGMAP* map = dialog.GetMessageMap();
    EXPECT_EQ(nullptr, map->lpEntries[0].pfn) << "the map has an entry";
    EXPECT_EQ(base.GetMessageMap(), map->pfnGetBaseMap());
}
