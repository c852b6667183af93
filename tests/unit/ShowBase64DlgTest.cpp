// The result dialog on its real template: what the box shows, every way to close it, and how it identifies itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>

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
